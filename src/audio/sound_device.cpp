/*
 * Builds the mixer on the shared mixer lines, fixes its primary format and hands it to the output.
 * release closes the output before dropping the mixer the output draws from.
 */
#include "audio/sound_device.h"

namespace lv::audio {

bool SoundDevice::create(AudioOutput* output) {
    release();
    if (!output) return false;
    mixer_ = std::make_unique<Mixer>(lines_);
    mixer_->set_primary_format(kOutputFormat);
    if (!output->open(mixer_.get(), static_cast<int>(kOutputRate))) {
        mixer_.reset();
        return false;
    }
    output_ = output;
    return true;
}

void SoundDevice::release() {
    if (output_) output_->close();
    output_ = nullptr;
    mixer_.reset();
}

}  // namespace lv::audio
