/*
 * Ties the engine's sound together: one SoundDevice whose mixer feeds the voice and effect
 * channels and a silence loop, plus music through either a player over a SoundFont synthesizer or
 * a MIDI sequencer on a port. Relative paths resolve against the game folder. Voice selection
 * switches between the main voice archive and rows of an extra voice table, and extra_row_ records
 * which one is in use. Music requested before the SoundFont bank is loaded is parked and later
 * started by poll(). The destructor stops every source before releasing the device.
 */
#include "audio/sound_system.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "audio/music_file_table.h"

namespace lv::audio {

SoundSystem::SoundSystem(platform::Clock& clock, SoundOptions options, MessageSink messages)
    : options_(std::move(options)),
      messages_(std::move(messages)),
      voice_(clock, options_.strategy),
      se_(clock, options_.strategy),
      silence_(messages_),
      sequencer_(clock, port_),
      player_(synth_) {}

SoundSystem::~SoundSystem() {
    // The order matters. The music input is removed and the channels are stopped, which drops
    // their buffers, before device_.release() destroys the mixer they were made on.
    stop_all();
    player_.close();
    sequencer_.stop();
    port_.close();
    if (device_.mixer()) device_.mixer()->remove_music_input(&synth_);
    silence_.release();
    se_.stop();
    voice_.stop();
    device_.release();
}

std::string SoundSystem::resolve(const std::string& path) const {
    // Empty and absolute paths are returned as they are. Example: game_dir "/g" turns "se.vbd"
    // into "/g/se.vbd".
    if (options_.game_dir.empty() || path.empty() || path[0] == '/') return path;
    return options_.game_dir + "/" + path;
}

void SoundSystem::capture_mixer_volumes() {
    // Each value stays at its default when the line cannot be read.
    volumes_.get_speaker_volume(captured_.speaker);
    volumes_.get_cd_volume(captured_.cd);
    volumes_.get_midi_volume(captured_.midi);
    volumes_.get_wave_volume(captured_.wave);
}

void SoundSystem::apply_mixer_volumes(const MixerLineValues& values) {
    volumes_.set_speaker_volume(values.speaker);
    volumes_.set_cd_volume(values.cd);
    volumes_.set_midi_volume(values.midi);
    volumes_.set_wave_volume(values.wave);
}

MixerLineValues SoundSystem::mixer_volumes() const {
    // A separate reader, so neither captured_ nor volumes_ changes.
    MixerVolumes volumes(lines_);  // reading only
    MixerLineValues v;
    volumes.get_speaker_volume(v.speaker);
    volumes.get_wave_volume(v.wave);
    volumes.get_midi_volume(v.midi);
    volumes.get_cd_volume(v.cd);
    return v;
}

std::string SoundSystem::create_device(AudioOutput* output) {
    // Success returns an empty string.
    if (!device_.create(output)) return SoundDevice::kInitFailedText;
    // Without threads the channels' and the sequencer's work is done by the mixer's thread
    // in lockstep too.
    device_.mixer()->set_lockstep(options_.lockstep || !SoundStream::threaded());
    // On a virtual clock the sequencer's thread trails the clock: let it send what is due
    // before each piece of music is rendered, so the output is the same every run.
    device_.mixer()->set_lockstep_hook(
        [this] { sequencer_.wait_caught_up(std::chrono::milliseconds(1000)); });
    silence_.create_silence(device_);
    connect_music();
    return {};
}

void SoundSystem::connect_music() {
    // The synthesizer joins the mixer only once it is ready. This is called both at device
    // creation and after the bank loads.
    if (device_.mixer() && synth_.ready()) device_.mixer()->add_music_input(&synth_);
}

bool SoundSystem::check_midi_output() {
    // Only the SoundFont's header is read here; it is loaded by the bank's own thread so
    // that it does not delay the first frame.
    if (!soundfont_found_ && FluidSynthesizer::looks_like_soundfont(options_.soundfont)) {
        soundfont_found_ = true;
        port_.set_devices({&synth_});
    }
    // The port is opened only to probe the MIDI mapper and is closed at once. A failed probe turns
    // off direct_music_, so music goes through the sequencer.
    bool ok = port_.open(MidiOutPort::kMidiMapper);
    port_.close();
    // The bank starts at most once, with the folder of music file 0 as its base.
    if (soundfont_found_ && !bank_.started()) {
        const auto folder = std::filesystem::path(resolve(music_file_path(0))).parent_path();
        bank_.start({options_.soundfont, folder.string(), options_.cache_folder});
    }
    if (!ok) direct_music_ = false;
    midi_output_ = ok;
    return ok;
}

bool SoundSystem::synthesizer_settled() {
    // One-shot: after synth_tried_ is set, this returns true at once. Without a SoundFont there is
    // nothing to wait for.
    if (synth_tried_ || !soundfont_found_) return true;
    // On a virtual clock the piece waits here, so that it starts at the same sample in
    // every run.
    if (!options_.lockstep && SoundFontBank::in_background() && !bank_.done()) return false;
    // Reached only when the bank can be waited on. Its success connects the synthesizer, and any
    // player init that was asked for earlier runs now.
    synth_tried_ = true;
    if (bank_.wait())
        connect_music();
    else
        std::fprintf(stderr, "LantrnVo: %s; the music stays silent\n", bank_.error().c_str());
    if (player_wanted_) player_.init();
    return true;
}

void SoundSystem::poll() {
    // The exchange empties waiting_music_ before play_music_file, which may park the path again.
    if (!waiting_music_.empty() && bank_.done()) play_music_file(std::exchange(waiting_music_, {}));
}

bool SoundSystem::init_music_player() {
    if (!direct_music_) return false;
    player_wanted_ = true;
    // Before the bank is settled the player is not initialised. player_wanted_ makes
    // synthesizer_settled do it, and the result is only whether a SoundFont was found.
    if (synth_tried_) return player_.init();
    return soundfont_found_;
}

bool SoundSystem::open_voice_archive(const std::string& path) {
    if (!device_.mixer()) return false;
    return voice_.open_archive(resolve(path), 1, &device_);
}

bool SoundSystem::open_se_archive(const std::string& path) {
    bool ok = se_.open_archive(resolve(path), 1, &device_);
    // A failed open shows the message only when a sink was given.
    if (!ok && messages_) messages_(kSeOpenFailedText, kConfirmCaption);
    return ok;
}

void SoundSystem::start_silence() {
    silence_.play_loop(device_);
}
void SoundSystem::stop_silence() {
    silence_.stop();
}

void SoundSystem::set_extra_voices(ExtraVoiceTable rows) {
    // The main archive is reopened first because extra_row_ indexes the old table.
    reopen_main_voice_archive();
    options_.extra_voices = std::move(rows);
}

bool SoundSystem::open_voice_row(std::size_t row, std::string_view name) {
    const ExtraVoiceRow& r = options_.extra_voices[row];
    if (!voice_.open_archive(resolve(r.archive_path), 1, &device_)) return false;
    // 1-based, so 0 keeps meaning the main archive.
    extra_row_ = static_cast<int>(row) + 1;
    return voice_.select_by_name(name);
}

bool SoundSystem::reopen_main_voice_archive() {
    if (extra_row_ == 0) return true;
    extra_row_ = 0;
    return voice_.open_archive(resolve(kMainVoiceArchive), 1, &device_);
}

bool SoundSystem::select_voice_by_number(int number) {
    const auto& rows = options_.extra_voices;
    // The first row with that voice number wins; its archive is opened and its entry name
    // selected.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].voice_number == number) return open_voice_row(i, rows[i].entry_name);
    reopen_main_voice_archive();
    return voice_.select_by_number(number);
}

bool SoundSystem::select_voice_by_name(std::string_view name) {
    const auto& rows = options_.extra_voices;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::string_view(rows[i].entry_name).substr(0, name.size()) == name)
            return open_voice_row(i, name);
    reopen_main_voice_archive();
    return voice_.select_by_name(name);
}

bool SoundSystem::select_next_voice() {
    // Inside an extra row there is no next entry; this returns false without moving.
    if (extra_row_ != 0) return false;
    return voice_.select_next();
}

bool SoundSystem::play_voice() {
    return voice_.play_current();
}
void SoundSystem::stop_voice() {
    voice_.stop();
}

int SoundSystem::current_voice_number() const {
    // In an extra row the number comes from the table, not from the archive's entry.
    if (extra_row_ != 0) return options_.extra_voices[extra_row_ - 1].voice_number;
    return voice_.current_entry();
}

bool SoundSystem::play_se(std::string_view name) {
    return se_.play_by_name(name);
}
void SoundSystem::stop_se() {
    se_.stop();
}
void SoundSystem::set_voice_volume(int decibels) {
    voice_.set_volume(decibels);
}
void SoundSystem::set_se_volume(int decibels) {
    se_.set_volume(decibels);
}

bool SoundSystem::play_music(int index) {
    const std::string path = music_file_path(index);
    if (path.empty()) return false;
    music_index_ = index;
    return play_music_file(path);
}

bool SoundSystem::play_music_file(const std::string& path) {
    const std::string file = resolve(path);
    waiting_music_.clear();
    if (!synthesizer_settled()) {
        // Started from its beginning by poll() once the bank is loaded.
        waiting_music_ = path;
        return !no_bgm_;
    }
    if (direct_music_) {
        player_.stop();
        player_.load(file);
        if (no_bgm_) return false;
        // With looping on, the player gets 9999 repeats. Under no_bgm_ the file is still loaded
        // but not played.
        return player_.play(false, music_loop_ ? 9999 : 0, 0);
    }
    sequencer_.stop();
    sequencer_.load(file);
    if (no_bgm_) return false;
    return sequencer_.play();
}

bool SoundSystem::resume_music() {
    if (no_bgm_) return false;
    // Restarts the last piece from its beginning. After stop_music the index is -1, so this only
    // stops.
    if (music_index_ >= 0) return play_music(music_index_);
    stop_music();
    return true;
}

void SoundSystem::stop_music() {
    music_index_ = -1;
    waiting_music_.clear();
    if (direct_music_)
        player_.stop();
    else
        sequencer_.stop();
}

void SoundSystem::set_music_loop(bool on) {
    music_loop_ = on;
    // The sequencer takes the setting at once; the player gets it at its next start through the
    // repeat count.
    if (!direct_music_) sequencer_.set_loop(on);
}

void SoundSystem::close_music() {
    player_.close();
}

bool SoundSystem::music_playing() const {
    if (!waiting_music_.empty()) return !no_bgm_;
    if (direct_music_) return player_.is_playing();
    // The music counts as playing while the sequencer plays or its timer still runs.
    return sequencer_.playing() || sequencer_.timer_running();
}

void SoundSystem::stop_all() {
    stop_voice();
    stop_music();
    stop_se();
}

SoundState SoundSystem::state() const {
    SoundState s;
    s.device = has_device();
    auto relative = [&](const std::string& path) {
        // Strips game_dir and one '/'. Example: "/g/v.vbd" with dir "/g" gives "v.vbd", but
        // "/gx/a" keeps its full path because the character after the prefix must be '/'.
        const std::string& dir = options_.game_dir;
        if (!dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
            path[dir.size()] == '/')
            return path.substr(dir.size() + 1);
        return path;
    };
    s.voice_archive = relative(voice_.archive_path());
    s.voice_entry = voice_.current_entry();
    const auto& entries = voice_.archive().entries();
    // A name is given only for entries 1 to N. -1, or an out-of-range number left by
    // select_by_number, leaves it empty.
    if (s.voice_entry >= 1 && static_cast<std::size_t>(s.voice_entry) <= entries.size())
        s.voice_entry_name = entries[s.voice_entry - 1].name;
    s.voice_number = current_voice_number();
    s.extra_voice_row = extra_row_;
    s.voice_playing = voice_.is_playing();
    s.se_archive = relative(se_.archive_path());
    s.se_entry = se_.current_entry();
    s.se_playing = se_.is_playing();
    s.voice_volume = voice_.volume();
    s.se_volume = se_.volume();
    s.music_index = music_index_;
    s.music_playing = music_playing();
    s.music_loop = music_loop_;
    s.direct_music = direct_music_;
    s.no_bgm = no_bgm_;
    s.lines = mixer_volumes();
    s.captured = captured_;
    return s;
}

}  // namespace lv::audio
