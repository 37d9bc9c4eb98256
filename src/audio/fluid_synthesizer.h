#pragma once
// The General MIDI synthesizer: FluidSynth without an audio driver of its own. It takes
// MIDI messages (from any thread) and its samples are pulled by the mixer as a music
// source, 44100 Hz stereo.
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>

#include "audio/midi_out_device.h"
#include "audio/soundfont_subset.h"
#include "platform/platform.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace lv::audio {

class FluidSynthesizer : public MidiOutDevice, public platform::AudioSource {
  public:
    static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

    FluidSynthesizer();
    ~FluidSynthesizer() override;
    FluidSynthesizer(const FluidSynthesizer&) = delete;
    FluidSynthesizer& operator=(const FluidSynthesizer&) = delete;

    // Whether `path` is a regular file that begins as a SoundFont does (RIFF, "sfbk").
    static bool looks_like_soundfont(const std::string& path);
    // Loads the SoundFont; without one the synthesizer is no usable output. Given the
    // programs the music selects, only the presets they can reach are loaded (the sound
    // is the same; see soundfont_subset.h), or the whole font when that cannot be made.
    bool load_soundfont(const std::string& path, const std::set<int>* programs = nullptr);
    // Loads a cut made before (kept on disk, see soundfont_cut_cache.h); false when the
    // synthesizer refuses it, leaving no SoundFont loaded.
    bool load_soundfont_cut(SoundFontSubset cut);

    // Presets loaded by the last load_soundfont (0 when unknown).
    size_t presets_loaded() const { return presets_loaded_; }
    bool ready() const { return soundfont_id_ >= 0; }

    void short_message(uint32_t message) override;
    void long_message(std::span<const uint8_t> bytes) override;
    void reset() override;

    void render(int16_t* out, std::size_t frames) override;

    // For the MIDI file player, which drives the same synthesizer. Changes to the
    // synthesizer's timers must not overlap a render: take render_lock for them.
    fluid_synth_t* synth() { return synth_; }
    fluid_settings_t* settings() { return settings_; }
    std::mutex& render_lock() { return render_mutex_; }

  private:
    // Makes the synthesizer on the first load and unloads the SoundFont loaded before.
    bool begin_load();

    fluid_settings_t* settings_ = nullptr;
    // Set by the first load, which may run on the bank's loading thread while the engine's
    // thread sends a reset.
    std::atomic<fluid_synth_t*> synth_{nullptr};
    int soundfont_id_ = -1;
    size_t presets_loaded_ = 0;
    std::string subset_name_;  // the name the subset is registered under while loaded
    std::mutex render_mutex_;
};

}  // namespace lv::audio
