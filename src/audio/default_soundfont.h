#pragma once
// The General MIDI SoundFont played when none is named. Debian's banks provide the
// default-GM.sf2 alternative (the best installed one by their priorities, or the player's
// own choice through update-alternatives): it is followed when it exists, else the bank
// the package depends on is played.
#include <string>

namespace lv::audio {

inline constexpr const char* kDebianDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// kDebianDefaultSoundFont when it names a SoundFont, else FluidSynthesizer::kDefaultSoundFont.
std::string default_soundfont();

}  // namespace lv::audio
