#include "audio/fluid_synthesizer.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace lv::audio {

FluidSynthesizer::FluidSynthesizer() {
    // The library's warnings and notices would clutter the terminal of a game.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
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
}

bool FluidSynthesizer::looks_like_soundfont(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    if (!in.read(head, sizeof head)) return false;
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

bool FluidSynthesizer::load_soundfont(const std::string& path) {
    if (!settings_) return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!synth_) {
        fluid_synth_t* made = new_fluid_synth(settings_);
        if (!made) return false;
        std::lock_guard guard(render_mutex_);  // render() may already be pulling
        synth_ = made;
    }
    if (soundfont_id_ >= 0) fluid_synth_sfunload(synth_, soundfont_id_, 1);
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
