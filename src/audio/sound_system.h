#pragma once
// The engine's sound: the one object through which everything else plays voices, sound
// effects and music and sets volumes. It owns the mixer lines, the sound device, the
// voice and effect channels, the silent keep-alive buffer, the synthesizer with the MIDI
// sequencer and the MIDI file player. Everything here runs on the engine's thread; the
// channel workers, the sequencer's timer and the audio output have threads of their own.
//
// Start-up, in the engine's order:
//   capture_mixer_volumes(); apply_mixer_volumes(saved) when settings were loaded;
//   create_device(output) -> "" or the text to show; on success set_voice_volume /
//   set_se_volume from the settings; check_midi_output() (false: the DirectMusic
//   setting goes off); init_music_player() when that setting is on; ...
//   open_voice_archive(kMainVoiceArchive); open_se_archive(kSeArchive); start_silence().
// Per tick: poll() (starts a piece that waited for the SoundFont). Shutdown: stop_all();
// stop_silence(); restore_mixer_volumes();
//   close_music(); then destruction releases the rest in order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "audio/audio_output.h"
#include "audio/extra_voice_table.h"
#include "audio/fluid_synthesizer.h"
#include "audio/message_sink.h"
#include "audio/midi_file_player.h"
#include "audio/midi_out_port.h"
#include "audio/midi_sequencer.h"
#include "audio/mixer_lines.h"
#include "audio/mixer_volumes.h"
#include "audio/music_file_table.h"
#include "audio/sample_buffer.h"
#include "audio/sound_device.h"
#include "audio/sound_stream.h"
#include "audio/soundfont_bank.h"

namespace lv::audio {

struct SoundOptions {
    std::string game_dir;  // data paths are relative to it; empty: the current directory
    std::string soundfont = FluidSynthesizer::kDefaultSoundFont;
    ChannelStrategy strategy = ChannelStrategy::Events;
    ExtraVoiceTable extra_voices;
    bool lockstep = false;     // for a virtual clock: see Mixer (always on without threads)
    std::string cache_folder;  // where files that can be made again are kept; "": nowhere
};

// Line values on the 0...65535 scale.
struct MixerLineValues {
    uint32_t speaker = 65535;
    uint32_t wave = 65535;
    uint32_t midi = 65535;
    uint32_t cd = 65535;
    bool operator==(const MixerLineValues&) const = default;
};

// What a state dump shows.
struct SoundState {
    bool device = false;
    std::string voice_archive;     // as opened, e.g. "voice/sound_b.vbd"; empty: none
    int voice_entry = -1;          // current entry of the voice channel (1-based)
    std::string voice_entry_name;  // its name (Shift-JIS bytes); empty when none
    int voice_number = -1;         // current_voice_number()
    int extra_voice_row = 0;       // 0: main archive; else row index + 1
    bool voice_playing = false;
    std::string se_archive;
    int se_entry = -1;
    bool se_playing = false;
    int voice_volume = 0;  // hundredths of a decibel
    int se_volume = 0;
    int music_index = -1;
    bool music_playing = false;
    bool music_loop = true;
    bool direct_music = false;
    bool no_bgm = false;
    MixerLineValues lines;
    MixerLineValues captured;
};

class SoundSystem {
  public:
    static constexpr const char* kMainVoiceArchive = "voice/sound_b.vbd";
    static constexpr const char* kSeArchive = "SE/SE_b.vbd";
    static constexpr const char* kSeOpenFailedText = "SEファイルが開けませんでした";
    static constexpr const char* kConfirmCaption = "確認";

    SoundSystem(platform::Clock& clock, SoundOptions options = {}, MessageSink messages = {});
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // --- start-up ---
    // Reads speaker, CD, MIDI and WAVE (in that order) and keeps them for the exit.
    void capture_mixer_volumes();
    const MixerLineValues& captured_volumes() const { return captured_; }
    // Sets speaker, CD, MIDI and WAVE.
    void apply_mixer_volumes(const MixerLineValues& values);
    // Makes the device on `output` and the silent buffer. Returns "" on success, else
    // the text the engine shows (caption kConfirmCaption); the game then runs silent.
    std::string create_device(AudioOutput* output);
    bool has_device() const { return device_.mixer() != nullptr; }
    // Opens and closes the MIDI output; false when there is none, which also turns the
    // DirectMusic setting off.
    bool check_midi_output();
    // What the last check_midi_output found: false in a build without a synthesizer, or
    // without a SoundFont.
    bool has_midi_output() const { return midi_output_; }
    // Starts the MIDI file player when the DirectMusic setting is on.
    bool init_music_player();
    bool open_voice_archive(const std::string& path);
    // The game's voices kept in extra archives (its content file, read after the device
    // is up). Goes back to the main voice archive if an extra one was open.
    void set_extra_voices(ExtraVoiceTable rows);
    // On failure shows kSeOpenFailedText.
    bool open_se_archive(const std::string& path);
    // The silent buffer loops until stop_silence.
    void start_silence();
    void stop_silence();

    // --- voices and effects ---
    bool select_voice_by_number(int number);
    bool select_voice_by_name(std::string_view name);
    bool select_next_voice();
    bool play_voice();
    void stop_voice();
    int current_voice_number() const;
    // An entry is selected for the voice channel (play_voice has something to play).
    bool voice_selected() const { return extra_row_ != 0 || voice_.current_entry() >= 1; }
    bool play_se(std::string_view name);
    void stop_se();
    void set_voice_volume(int decibels);
    void set_se_volume(int decibels);
    SoundStream& voice_channel() { return voice_; }
    SoundStream& se_channel() { return se_; }

    // --- music ---
    // A piece asked for while the SoundFont still loads waits for it and then starts from
    // its beginning (on a virtual clock the call itself waits).
    bool play_music(int index);
    bool play_music_file(const std::string& path);
    bool resume_music();
    // The piece resume_music starts (0..24), without playing it; any other number: none.
    void remember_music(int index) {
        music_index_ = index >= 0 && index < kMusicFileCount ? index : -1;
    }
    void stop_music();
    void set_music_loop(bool on);
    void close_music();
    void set_direct_music(bool on) { direct_music_ = on; }
    bool direct_music() const { return direct_music_; }
    void set_no_bgm(bool on) { no_bgm_ = on; }
    bool no_bgm() const { return no_bgm_; }
    int music_index() const { return music_index_; }
    bool music_playing() const;
    // Starts the piece that waits for the SoundFont once it is loaded.
    void poll();
    bool music_waiting() const { return !waiting_music_.empty(); }
    SoundFontBank& soundfont_bank() { return bank_; }

    // --- mixer lines (the settings dialog's speaker, WAVE and MIDI controls) ---
    MixerVolumes& volumes() { return volumes_; }
    MixerLineValues mixer_volumes() const;
    void restore_mixer_volumes() { apply_mixer_volumes(captured_); }

    // --- shutdown ---
    // Stops the voice, the music and the effects.
    void stop_all();

    SoundState state() const;
    Mixer* mixer() const { return device_.mixer(); }
    MidiSequencer& sequencer() { return sequencer_; }

  private:
    // On the first music: whether the bank's load has ended, and then connects the
    // synthesizer; false while it still loads.
    bool synthesizer_settled();
    std::string resolve(const std::string& path) const;
    bool open_voice_row(std::size_t row, std::string_view name);
    bool reopen_main_voice_archive();
    void connect_music();

    SoundOptions options_;
    MessageSink messages_;

    mutable MixerLines lines_;
    MixerVolumes volumes_{lines_};
    MixerLineValues captured_;
    SoundDevice device_{lines_};
    SoundStream voice_;
    SoundStream se_;
    int extra_row_ = 0;  // 0: the main voice archive; else row index + 1
    SampleBuffer silence_;
    FluidSynthesizer synth_;
    SoundFontBank bank_{synth_};    // after synth_: its thread is joined first
    std::string waiting_music_;     // the piece asked for while the bank loads
    bool soundfont_found_ = false;  // the SoundFont file looked right at start-up
    bool synth_tried_ = false;      // its loading was attempted (on the first music)
    bool player_wanted_ = false;    // the file player is to start once it is loaded
    MidiOutPort port_;
    MidiSequencer sequencer_;
    MidiFilePlayer player_;

    int music_index_ = -1;
    bool music_loop_ = true;
    bool direct_music_ = false;
    bool midi_output_ = false;
    bool no_bgm_ = false;
};

}  // namespace lv::audio
