#pragma once
// One streaming channel of the engine (the voice channel or the effect channel): a sound
// archive index, a decoder, and a one-second buffer refilled half by half by a worker
// thread while it plays (sound_stream_worker.cpp; a build without threads refills on the
// mixer's thread instead: without_threads/sound_stream_worker.cpp).
//
// Two ways to learn when a half has played: position notifications at the start and the
// middle of the buffer wake the worker (Events, the normal strategy), or the worker
// looks at the play position every 100 ms of clock time (Polling).
//
// The end of a sound: the half that holds the last samples plays out to its end; the
// worker stops the buffer at the next half boundary, and the other half is silenced
// meanwhile. So nothing of a sound is cut, however short it is.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "audio/event_set.h"
#include "audio/sound_archive.h"
#include "audio/sound_buffer.h"
#include "audio/sound_device.h"
#include "audio/vorbis_stream_decoder.h"
#include "audio/worker_thread.h"
#include "platform/platform.h"

namespace lv::audio {

enum class ChannelStrategy { Events, Polling };

class SoundStream : public WorkerThread {
  public:
    explicit SoundStream(platform::Clock& clock,
                         ChannelStrategy strategy = ChannelStrategy::Events);
    ~SoundStream() override;

    // Stops, reads the archive's index and makes `first_entry` current. The device is
    // remembered from here on; without one (or with an empty path) this fails.
    bool open_archive(const std::string& path, int first_entry, SoundDevice* device);

    // Each stops playback first, then selects.
    bool select_by_name(std::string_view name);
    bool select_by_number(int number);
    bool select_next();

    // Plays the current entry; returns once the buffer plays (true) or the worker gave up.
    bool play_current();
    // Stop, select by name, prepare and play.
    bool play_by_name(std::string_view name);
    // Stops the buffer and waits for the worker to end, then releases the buffer.
    void stop();
    // Whole decibels, -100...0; kept and applied to every buffer before it plays.
    void set_volume(int decibels);

    bool is_playing() const;
    int current_entry() const { return archive_.current(); }
    const SoundArchive& archive() const { return archive_; }
    const std::string& archive_path() const { return archive_path_; }
    int32_t volume() const { return volume_.load(); }  // hundredths of a decibel
    ChannelStrategy strategy() const { return strategy_; }
    // False in a build without threads: the mixer must then run in lockstep, which lets
    // the channels do their work on its thread.
    static bool threaded();
    // Position checks the polling worker has made in the current play (lets a test on a
    // virtual clock wait for it).
    uint64_t poll_count() const { return polls_.load(); }

  private:
    void run() override;
    bool start_playing();
    bool prepare();
    void release_buffer();
    bool refill_half(int half);
    // Event 0 or 1 of the notifications, a half has played: refills the other half, or,
    // once `ending` (the last samples are in), stops the buffer.
    void half_played(int event, bool& ending);
    void run_events();
    void run_polling();
    void finish();
    bool launch_and_wait();
    // Whether the buffer tells the played halves by position notifications.
    bool uses_notifications() const;
    // A build without threads: takes the buffer's notifications on the mixer's thread.
    void take_notifications();

    platform::Clock& clock_;
    const ChannelStrategy strategy_;
    SoundDevice* device_ = nullptr;
    std::string archive_path_;
    SoundArchive archive_;
    VorbisStreamDecoder decoder_;

    // Owned by the main thread while idle, by the worker while `playing_`.
    std::shared_ptr<SoundBuffer> buffer_;
    std::shared_ptr<EventSet> events_;
    uint32_t size_ = 0;

    // Under lock().
    bool playing_ = false;
    bool started_ = false;
    bool stop_requested_ = false;
    bool ending_ = false;  // the last samples are in the buffer (a build without threads)
    std::condition_variable changed_;

    std::atomic<int32_t> volume_{0};
    std::atomic<uint64_t> polls_{0};
};

}  // namespace lv::audio
