#pragma once
// The SoundFont loaded into the synthesizer away from the engine's thread, so that the
// first frame does not wait for it: a bank of 150 MB takes a third of a second to cut and
// load. Start-up starts the load; music waits for it only when a piece is asked for.
//
// The load cuts the SoundFont down to the programs the game's MIDI files select (see
// soundfont_subset.h), or reads that cut from the cache folder when an earlier start kept
// it (soundfont_cut_cache.h), and keeps a new cut there once the synthesizer has it. A file
// that cannot be cut is not loaded at all. Where the build has no threads the load runs at
// the first wait instead.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "audio/fluid_synthesizer.h"

namespace lv::audio {

struct SoundFontBankRequest {
    std::string soundfont;
    std::string music_folder;  // the programs its MIDI files select are cut out
    std::string cache_folder;  // where cuts are kept; empty: nowhere
};

class SoundFontBank {
  public:
    enum class Source { None, Cache, Cut };

    explicit SoundFontBank(FluidSynthesizer& synth) : synth_(synth) {}
    // A load in progress finishes its step (a held one never begins), then the thread is
    // joined: quitting during the load neither hangs nor leaves the thread running.
    ~SoundFontBank();
    SoundFontBank(const SoundFontBank&) = delete;
    SoundFontBank& operator=(const SoundFontBank&) = delete;

    // Begins the load; only the first call counts. Nothing may use the synthesizer's
    // SoundFont until wait() has returned.
    void start(SoundFontBankRequest request);
    bool started() const;
    // Whether wait() would not block: the load has ended (loaded or failed).
    bool done() const;
    // Whether the load runs on a thread of its own (else wait() does it).
    static bool in_background();
    // Blocks until the load has ended; true when a SoundFont is loaded.
    bool wait();
    // Where the loaded SoundFont came from; None before the end or when none loaded.
    Source source() const;
    // Why no SoundFont was loaded, for the terminal; empty when one was.
    std::string error() const;

    // Holds the load before it begins, until hold(false): lets a test ask for music
    // while the bank is still loading.
    void hold(bool on);

  private:
    enum class State { Idle, Loading, Ended };
    void run();

    FluidSynthesizer& synth_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    SoundFontBankRequest request_;
    State state_ = State::Idle;
    Source source_ = Source::None;
    std::string error_;
    bool held_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lv::audio
