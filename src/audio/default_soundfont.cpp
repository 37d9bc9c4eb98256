/*
 * Prefers the Debian default-GM.sf2 link when its header reads as a SoundFont, else the library's
 * default.
 */
#include "audio/default_soundfont.h"

#include "audio/fluid_synthesizer.h"

namespace lv::audio {

std::string default_soundfont() {
    if (FluidSynthesizer::looks_like_soundfont(kDebianDefaultSoundFont))
        return kDebianDefaultSoundFont;
    return FluidSynthesizer::kDefaultSoundFont;
}

}  // namespace lv::audio
