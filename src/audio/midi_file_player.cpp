/*
 * Plays a whole MIDI file through FluidSynth's file player on the shared synthesizer. init only
 * records whether the synthesizer has a SoundFont, and load makes a new player for each file. play
 * and stop drive that player, and stop keeps the tick to resume from. The player is created and
 * deleted under the synthesizer's render lock so that neither overlaps a render. Dropping or
 * stopping the player also resets the synthesizer.
 */
#include "audio/midi_file_player.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include "persist/path_case.h"

namespace lv::audio {

bool MidiFilePlayer::init() {
    initialised_ = synth_.ready();
    return initialised_;
}

void MidiFilePlayer::drop_player() {
    if (!player_) return;
    fluid_player_stop(player_);
    {
        // Deleting the player changes the synthesizer's timers, so it waits for any render in
        // progress.
        std::lock_guard guard(synth_.render_lock());
        delete_fluid_player(player_);
    }
    player_ = nullptr;
    loaded_ = false;
    synth_.reset();
}

bool MidiFilePlayer::load(const std::string& requested) {
    drop_player();
    seek_position_ = 0;
    if (!initialised_) return false;
    const std::string path = persist::resolve_path_ignoring_case(requested);
    struct stat st {};
    // A missing path, a directory or a file without a MIDI header fails before any player is made.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !fluid_is_midifile(path.c_str()))
        return false;
    {
        std::lock_guard guard(synth_.render_lock());
        player_ = new_fluid_player(synth_.synth());
    }
    if (!player_) return false;
    loaded_ = true;
    if (fluid_player_add(player_, path.c_str()) != FLUID_OK) {
        drop_player();
        return false;
    }
    return true;
}

bool MidiFilePlayer::play(bool resume, int repeats, int start_tick) {
    if (!player_) return false;
    // FluidSynth counts total plays, so repeats 2 gives 3 plays; a negative repeats gives -1,
    // which loops without end.
    fluid_player_set_loop(player_, repeats < 0 ? -1 : repeats + 1);
    const int start = resume ? seek_position_ : start_tick;
    // A start of 0 skips the seek altogether.
    if (start > 0) fluid_player_seek(player_, start);
    return fluid_player_play(player_) == FLUID_OK;
}

bool MidiFilePlayer::stop() {
    if (!player_) return false;
    // The tick is read before stopping so that a later play(true, ...) can seek back to it.
    seek_position_ = fluid_player_get_current_tick(player_);
    fluid_player_stop(player_);
    synth_.reset();
    return true;
}

void MidiFilePlayer::close() {
    drop_player();
    initialised_ = false;
    seek_position_ = 0;
}

bool MidiFilePlayer::is_playing() const {
    return player_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
}

}  // namespace lv::audio
