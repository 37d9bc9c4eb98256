// The synthesizer of the web build: the page's FluidSynth (compiled for the web; see
// music_bridge.h) with the same SoundFont, cut to the same subset, and the same settings
// as the desktop's (set by the page). Its samples are pulled by the runtime's mixer like
// the desktop's, so the MIDI mixer line applies. Without the page's synthesizer no
// SoundFont is ever found: the game sees no MIDI output and plays on without music.
#include "audio/fluid_synthesizer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "audio/data_file.h"
#include "audio/soundfont_subset.h"
#include "audio/web/music_bridge.h"

namespace lv::audio {

namespace {

// A SoundFont file's bytes as the desktop's loader reads them: the subset (its head, the
// original sample data and its tail) or the whole file. Empty when it cannot be read.
std::vector<uint8_t> soundfont_bytes(const std::string& path, const SoundFontSubset* subset) {
    DataFile file;
    if (!file.open(path)) return {};
    const uint64_t offset = subset ? subset->samples_offset : 0;
    const uint64_t size = subset ? subset->samples_size : file.size();
    std::vector<uint8_t> bytes;
    if (subset) bytes = subset->head;
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    if (!file.seek(offset) || !file.read_exact(bytes.data() + at, size)) return {};
    if (subset) bytes.insert(bytes.end(), subset->tail.begin(), subset->tail.end());
    return bytes;
}

bool regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FluidSynthesizer::FluidSynthesizer() = default;
FluidSynthesizer::~FluidSynthesizer() = default;

bool FluidSynthesizer::looks_like_soundfont(const std::string& path) {
    if (!web::music_available() || !regular_file(path)) return false;
    DataFile file;
    char head[12] = {};
    if (!file.open(path) || !file.read_exact(head, sizeof head)) return false;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

bool FluidSynthesizer::load_soundfont_cut(SoundFontSubset cut) {
    if (!web::music_available() || !regular_file(cut.path)) return false;
    std::lock_guard guard(render_mutex_);
    soundfont_id_ = -1;
    presets_loaded_ = 0;
    const std::vector<uint8_t> bytes = soundfont_bytes(cut.path, &cut);
    if (bytes.empty() || !web::music_load_soundfont(bytes)) return false;
    soundfont_id_ = 1;
    presets_loaded_ = cut.presets_kept;
    return true;
}

bool FluidSynthesizer::load_soundfont(const std::string& path, const std::set<int>* programs) {
    if (!web::music_available() || !regular_file(path)) return false;
    if (programs) {
        SoundFontSubset subset;
        std::string error;
        if (make_soundfont_subset(path, *programs, subset, error) &&
            load_soundfont_cut(std::move(subset)))
            return true;
    }
    std::lock_guard guard(render_mutex_);
    soundfont_id_ = -1;
    presets_loaded_ = 0;
    const std::vector<uint8_t> bytes = soundfont_bytes(path, nullptr);
    if (!bytes.empty() && web::music_load_soundfont(bytes)) soundfont_id_ = 1;
    return soundfont_id_ >= 0;
}

void FluidSynthesizer::short_message(uint32_t message) {
    const int status = message & 0xFF;
    if (soundfont_id_ < 0 || status < 0x80 || status >= 0xF0) return;
    web::music_short_message(status, (message >> 8) & 0x7F, (message >> 16) & 0x7F);
}

void FluidSynthesizer::long_message(std::span<const uint8_t> bytes) {
    if (soundfont_id_ < 0 || bytes.empty() || bytes[0] != 0xF0) return;
    // The synthesizer takes the body without the framing bytes.
    std::size_t end = bytes.size();
    if (end > 1 && bytes[end - 1] == 0xF7) --end;
    if (end > 1) web::music_sysex(bytes.subspan(1, end - 1));
}

void FluidSynthesizer::reset() {
    if (soundfont_id_ >= 0) web::music_all_notes_off();
}

void FluidSynthesizer::render(int16_t* out, std::size_t frames) {
    std::lock_guard guard(render_mutex_);
    if (soundfont_id_ < 0)
        std::fill(out, out + frames * 2, int16_t{0});
    else
        web::music_render(out, frames);
}

}  // namespace lv::audio
