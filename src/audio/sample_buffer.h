#pragma once
// A sound held whole in one buffer: loaded from RIFF WAVE bytes or a file, duplicated
// from another buffer, or made as one second of silence (the engine's keep-alive buffer
// that loops for the whole run). Operations other than the loaders do nothing while no
// buffer is held.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "audio/message_sink.h"
#include "audio/sound_buffer.h"
#include "audio/sound_device.h"

namespace lv::audio {

class SampleBuffer {
  public:
    static constexpr const char* kCreateFailedText = "バッファの作成に失敗";
    static constexpr const char* kOpenFailedText = "Waveファイルのオープンに失敗";
    static constexpr const char* kErrorCaption = "Error";

    explicit SampleBuffer(MessageSink messages = {}) : messages_(std::move(messages)) {}
    virtual ~SampleBuffer() { release(); }
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    // Forgets the name and resource; a held buffer is centred, set back to its own rate,
    // stopped and dropped.
    virtual void release();
    // A RIFF WAVE image in memory (the program's embedded sounds), numbered `resource`.
    virtual bool load_resource(int resource, std::span<const uint8_t> wave, SoundDevice& device);
    // A RIFF WAVE file; an empty name only releases.
    virtual bool load_file(const std::string& file_name, SoundDevice& device);
    // Shares the data of `source`; always true.
    virtual bool duplicate(const SampleBuffer& source, SoundDevice& device);
    // Stop, rewind, play once / in a loop.
    virtual bool play_once(SoundDevice& device);
    virtual bool play_loop(SoundDevice& device);
    virtual void stop();
    virtual void set_volume(int32_t hundredths_db);
    virtual void reset_volume();
    virtual void set_pan(int32_t pan);
    virtual void reset_pan();
    // Absolute: `value` Hz; relative: the current rate plus `value`. Applied only when
    // the result lies strictly between 100 and 100000 Hz.
    virtual void set_frequency(int32_t value, bool absolute);
    virtual void reset_frequency();

    // One second of 44100 Hz stereo 16-bit silence.
    bool create_silence(SoundDevice& device);

    SoundBuffer* buffer() const { return buffer_.get(); }
    const std::string& file_name() const { return file_name_; }
    int resource() const { return resource_; }

  private:
    bool play(bool looping);
    bool fill(const BufferDesc& desc, const uint8_t* data, SoundDevice& device);
    void show(const char* text);

    MessageSink messages_;
    std::string file_name_;
    int resource_ = 0;
    std::shared_ptr<SoundBuffer> buffer_;
};

}  // namespace lv::audio
