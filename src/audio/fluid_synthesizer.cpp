#include "audio/fluid_synthesizer.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>
#include <vector>

#include "audio/soundfont_subset.h"

namespace lv::audio {

namespace {

// FluidSynth opens SoundFonts by name through plain callbacks, and reopens them whenever
// it loads a sample: a subset is found by the name it is registered under. Any other name
// is a SoundFont file read as it stands: left to the library's own loader it would be
// opened only after this one had failed on it, with an error on the terminal.
constexpr const char* kSubsetPrefix = "lantrnvo-soundfont-subset:";
std::mutex registry_mutex;
std::map<std::string, std::shared_ptr<const SoundFontSubset>> registry;

struct FontReader {
    std::shared_ptr<const SoundFontSubset> subset;  // null: the whole file
    std::FILE* file = nullptr;
    uint64_t pos = 0;
    ~FontReader() {
        if (file) std::fclose(file);
    }
};

void* font_open(const char* name) {
    if (!name) return nullptr;
    auto reader = std::make_unique<FontReader>();
    {
        std::lock_guard guard(registry_mutex);
        const auto it = registry.find(name);
        if (it != registry.end()) reader->subset = it->second;
    }
    reader->file = std::fopen(reader->subset ? reader->subset->path.c_str() : name, "rb");
    if (!reader->file) return nullptr;
    return reader.release();  // owned by FluidSynth until font_close
}

int font_read(void* buf, fluid_long_long_t count, void* handle) {
    auto& r = *static_cast<FontReader*>(handle);
    if (count < 0) return FLUID_FAILED;
    if (!r.subset) {
        const auto n = static_cast<size_t>(count);
        return std::fread(buf, 1, n, r.file) == n ? FLUID_OK : FLUID_FAILED;
    }
    const SoundFontSubset& s = *r.subset;
    auto* out = static_cast<uint8_t*>(buf);
    if (r.pos + static_cast<uint64_t>(count) > s.size()) return FLUID_FAILED;
    uint64_t left = static_cast<uint64_t>(count);
    while (left > 0) {
        uint64_t n = 0;
        if (r.pos < s.head.size()) {
            n = std::min<uint64_t>(left, s.head.size() - r.pos);
            std::memcpy(out, s.head.data() + r.pos, n);
        } else if (r.pos < s.head.size() + s.samples_size) {
            const uint64_t at = r.pos - s.head.size();
            n = std::min<uint64_t>(left, s.samples_size - at);
            if (std::fseek(r.file, static_cast<long>(s.samples_offset + at), SEEK_SET) != 0 ||
                std::fread(out, 1, n, r.file) != n)
                return FLUID_FAILED;
        } else {
            const uint64_t at = r.pos - s.head.size() - s.samples_size;
            n = std::min<uint64_t>(left, s.tail.size() - at);
            std::memcpy(out, s.tail.data() + at, n);
        }
        out += n;
        r.pos += n;
        left -= n;
    }
    return FLUID_OK;
}

int font_seek(void* handle, fluid_long_long_t offset, int origin) {
    auto& r = *static_cast<FontReader*>(handle);
    if (!r.subset)
        return ::fseeko(r.file, static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
    const auto size = static_cast<fluid_long_long_t>(r.subset->size());
    fluid_long_long_t base = 0;
    if (origin == SEEK_CUR) base = static_cast<fluid_long_long_t>(r.pos);
    if (origin == SEEK_END) base = size;
    const fluid_long_long_t to = base + offset;
    if (to < 0 || to > size) return FLUID_FAILED;
    r.pos = static_cast<uint64_t>(to);
    return FLUID_OK;
}

fluid_long_long_t font_tell(void* handle) {
    const auto& r = *static_cast<FontReader*>(handle);
    if (!r.subset) return static_cast<fluid_long_long_t>(::ftello(r.file));
    return static_cast<fluid_long_long_t>(r.pos);
}

int font_close(void* handle) {
    std::unique_ptr<FontReader> owned(static_cast<FontReader*>(handle));
    return FLUID_OK;
}

std::string register_subset(std::shared_ptr<const SoundFontSubset> subset) {
    static std::atomic<unsigned> next{0};
    std::string name = kSubsetPrefix + std::to_string(next++) + ":" + subset->path;
    std::lock_guard guard(registry_mutex);
    registry[name] = std::move(subset);
    return name;
}

void unregister_subset(const std::string& name) {
    if (name.empty()) return;
    std::lock_guard guard(registry_mutex);
    registry.erase(name);
}

}  // namespace

FluidSynthesizer::FluidSynthesizer() {
    // The library's warnings and notices would clutter the terminal of a game.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // A SoundFont it cannot load is told once by the caller, not by each of its loaders.
    fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
    settings_ = new_fluid_settings();
    if (!settings_) return;
    fluid_settings_setnum(settings_, "synth.sample-rate", 44100.0);
    fluid_settings_setnum(settings_, "synth.gain", 0.5);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
    // A General MIDI module of the game's day sounded 32 to 64 notes at once; the library's
    // 256 voices each hold their buffers whether they sound or not (about 3.7 KiB each).
    fluid_settings_setint(settings_, "synth.polyphony", 64);
    // Sample data is read when a program first selects it, not all at start-up: the
    // whole SoundFont would delay the first frame by a tenth of a second or more.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    // The file player follows the samples rendered, so it keeps time with the mixer.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    // The synthesizer itself (voices, effects: 14 ms) is made with its SoundFont.
}

FluidSynthesizer::~FluidSynthesizer() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    unregister_subset(subset_name_);
}

bool FluidSynthesizer::looks_like_soundfont(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    if (!in.read(head, sizeof head)) return false;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

bool FluidSynthesizer::begin_load() {
    if (!settings_) return false;
    if (!synth_) {
        fluid_synth_t* made = new_fluid_synth(settings_);
        if (!made) return false;
        // Ahead of the library's own loader, which would try the subsets' names as files.
        if (fluid_sfloader_t* loader = new_fluid_defsfloader(settings_)) {
            fluid_sfloader_set_callbacks(loader, font_open, font_read, font_seek, font_tell,
                                         font_close);
            fluid_synth_add_sfloader(made, loader);
        }
        std::lock_guard guard(render_mutex_);  // render() may already be pulling
        synth_ = made;
    }
    if (soundfont_id_ >= 0) fluid_synth_sfunload(synth_, soundfont_id_, 1);
    soundfont_id_ = -1;
    presets_loaded_ = 0;
    unregister_subset(std::exchange(subset_name_, {}));
    return true;
}

bool FluidSynthesizer::load_soundfont_cut(SoundFontSubset cut) {
    if (!begin_load()) return false;
    const size_t kept = cut.presets_kept;
    subset_name_ = register_subset(std::make_shared<const SoundFontSubset>(std::move(cut)));
    soundfont_id_ = fluid_synth_sfload(synth_, subset_name_.c_str(), 1);
    if (soundfont_id_ == FLUID_FAILED) {
        soundfont_id_ = -1;
        unregister_subset(std::exchange(subset_name_, {}));
        return false;
    }
    presets_loaded_ = kept;
    return true;
}

bool FluidSynthesizer::load_soundfont(const std::string& path, const std::set<int>* programs) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (programs) {
        SoundFontSubset subset;
        std::string error;
        if (make_soundfont_subset(path, *programs, subset, error) &&
            load_soundfont_cut(std::move(subset)))
            return true;
    }
    if (!begin_load()) return false;
    soundfont_id_ = fluid_synth_sfload(synth_, path.c_str(), 1);
    if (soundfont_id_ == FLUID_FAILED) soundfont_id_ = -1;
    return soundfont_id_ >= 0;
}

void FluidSynthesizer::short_message(uint32_t message) {
    if (!synth_) return;
    const int status = message & 0xFF;
    const int channel = status & 0x0F;
    const int d1 = (message >> 8) & 0x7F;
    const int d2 = (message >> 16) & 0x7F;
    switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, channel, d1);
            break;
        case 0x90:
            fluid_synth_noteon(synth_, channel, d1, d2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth_, channel, d1, d2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_, channel, d1, d2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, channel, d1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, channel, d1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth_, channel, d1 | (d2 << 7));
            break;
        default:
            break;
    }
}

void FluidSynthesizer::long_message(std::span<const uint8_t> bytes) {
    if (!synth_ || bytes.empty() || bytes[0] != 0xF0) return;
    // FluidSynth takes the body without the framing bytes.
    std::size_t begin = 1, end = bytes.size();
    if (end > begin && bytes[end - 1] == 0xF7) --end;
    if (end <= begin) return;
    fluid_synth_sysex(synth_, reinterpret_cast<const char*>(bytes.data() + begin),
                      static_cast<int>(end - begin), nullptr, nullptr, nullptr, 0);
}

void FluidSynthesizer::reset() {
    if (synth_) fluid_synth_all_notes_off(synth_, -1);
}

void FluidSynthesizer::render(int16_t* out, std::size_t frames) {
    std::lock_guard guard(render_mutex_);
    if (!synth_) {
        std::fill(out, out + frames * 2, int16_t{0});
        return;
    }
    fluid_synth_write_s16(synth_, static_cast<int>(frames), out, 0, 2, out, 1, 2);
}

}  // namespace lv::audio
