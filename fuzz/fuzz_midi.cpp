// libFuzzer target: a Standard MIDI File loaded and played through the sequencer's event
// processing (callbacks driven directly, no timer thread), with and without looping.
#include <cstdint>
#include <span>

#include "audio/midi_out_port.h"
#include "audio/midi_sequencer.h"

namespace {

struct NullClock : lv::platform::Clock {
    uint64_t now_us() override { return 0; }
    void sleep_us(uint64_t) override {}
};

struct NullOut : lv::audio::MidiOutDevice {
    void short_message(uint32_t) override {}
    void long_message(std::span<const uint8_t>) override {}
    void reset() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NullClock clock;
    NullOut out;
    lv::audio::MidiOutPort port({&out});
    lv::audio::MidiSequencer sequencer(clock, port);
    if (!sequencer.load_bytes(std::span(data, size))) return 0;
    port.open(lv::audio::MidiOutPort::kMidiMapper);
    for (bool loop : {false, true}) {
        sequencer.set_loop(loop);
        sequencer.rewind();
        for (int i = 0; i < 20000; ++i) sequencer.timer_tick();
    }
    return 0;
}
