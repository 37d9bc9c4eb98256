#pragma once
// The page's synthesizer (FluidSynth compiled for the web, set up by web/player.js as
// Module.lvMusic): the calls the web build's synthesizer and MIDI file player make into
// it. Every call is synchronous; without the page's synthesizer each one fails or does
// nothing.
#include <cstddef>
#include <cstdint>
#include <span>

namespace lv::audio::web {

bool music_available();
// The SoundFont's bytes; false when the synthesizer cannot load them.
bool music_load_soundfont(std::span<const uint8_t> bytes);
void music_short_message(int status, int data1, int data2);
// A system exclusive message's body, without its framing bytes.
void music_sysex(std::span<const uint8_t> body);
void music_all_notes_off();
// Interleaved stereo 16-bit frames; silence without the synthesizer.
void music_render(int16_t* out, std::size_t frames);

// The synthesizer's own MIDI file player.
bool music_player_load(std::span<const uint8_t> file);
bool music_player_play(int loops, int start_tick);
// Stops and returns the tick reached.
int music_player_stop();
bool music_player_playing();
void music_player_close();

}  // namespace lv::audio::web
