#include "updater/system_inputs.h"

#include "audio/mixer_lines.h"
#include "audio/mixer_volumes.h"
#include "text/font_list.h"

namespace lv::updater {

namespace {

persist::MixerVolumes current_mixer_volumes() {
    audio::MixerLines lines;
    audio::MixerVolumes mixer(lines);
    // In the order the runtime captures them; a line that fails keeps 0.
    uint32_t speaker = 0, cd = 0, midi = 0, wave = 0;
    mixer.get_speaker_volume(speaker);
    mixer.get_cd_volume(cd);
    mixer.get_midi_volume(midi);
    mixer.get_wave_volume(wave);
    return {static_cast<int32_t>(speaker), static_cast<int32_t>(midi), static_cast<int32_t>(wave),
            static_cast<int32_t>(cd)};
}

}  // namespace

ConversionInputs system_conversion_inputs() {
    return {text::list_usable_fonts, current_mixer_volumes};
}

}  // namespace lv::updater
