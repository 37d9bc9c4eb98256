// The MIDI file player of the web build: the page synthesizer's own player (see
// music_bridge.h), which keeps time with the samples the mixer pulls from it.
#include "audio/midi_file_player.h"

#include <sys/stat.h>

#include <cstring>

#include "audio/web/music_bridge.h"
#include "persist/file_contents.h"
#include "persist/path_case.h"

namespace lv::audio {

namespace {
// Larger files are not music.
constexpr size_t kMaxFile = 16u << 20;
}  // namespace

bool MidiFilePlayer::init() {
    initialised_ = synth_.ready();
    return initialised_;
}

void MidiFilePlayer::drop_player() {
    if (!loaded_) return;
    web::music_player_close();
    loaded_ = false;
    synth_.reset();
}

bool MidiFilePlayer::load(const std::string& requested) {
    drop_player();
    seek_position_ = 0;
    if (!initialised_) return false;
    const std::string path = persist::resolve_path_ignoring_case(requested);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const auto bytes = persist::read_file_contents(path, kMaxFile + 1);
    if (!bytes || bytes->size() > kMaxFile || bytes->size() < 4 ||
        std::memcmp(bytes->data(), "MThd", 4) != 0)
        return false;
    loaded_ = web::music_player_load(*bytes);
    return loaded_;
}

bool MidiFilePlayer::play(bool resume, int repeats, int start_tick) {
    if (!loaded_) return false;
    const int start = resume ? seek_position_ : start_tick;
    return web::music_player_play(repeats < 0 ? -1 : repeats + 1, start);
}

bool MidiFilePlayer::stop() {
    if (!loaded_) return false;
    seek_position_ = web::music_player_stop();
    synth_.reset();
    return true;
}

void MidiFilePlayer::close() {
    drop_player();
    initialised_ = false;
    seek_position_ = 0;
}

bool MidiFilePlayer::is_playing() const {
    return loaded_ && web::music_player_playing();
}

}  // namespace lv::audio
