#include "audio/midi_sequencer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "audio/data_file.h"
#include "persist/byte_reader.h"

namespace lv::audio {

namespace {

// Larger files are not music; reading them whole would only waste memory.
constexpr uint64_t kMaxFileSize = 64u << 20;

}  // namespace

MidiSequencer::~MidiSequencer() {
    stop();
    stop_timer();
}

bool MidiSequencer::load(const std::string& path) {
    stop();
    tracks_.clear();
    DataFile file;
    if (path.empty() || !file.open(path) || file.size() > kMaxFileSize) return false;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(file.size()));
    if (!file.read_exact(bytes.data(), bytes.size())) return false;
    return load_bytes(bytes);
}

bool MidiSequencer::load_bytes(std::span<const uint8_t> bytes) {
    stop();
    tracks_.clear();
    // "MThd", a length that is not trusted (the header is six bytes), format, tracks,
    // division.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return false;
    format_ = persist::load_u16_be(&bytes[8]);
    const uint16_t count = persist::load_u16_be(&bytes[10]);
    division_ = persist::load_u16_be(&bytes[12]);
    std::size_t pos = 14;
    std::vector<MidiTrack> tracks;
    for (uint16_t i = 0; i < count && bytes.size() - pos >= 8; ++i) {
        uint32_t length = persist::load_u32_be(&bytes[pos + 4]);
        pos += 8;
        std::size_t n = std::min<std::size_t>(length, bytes.size() - pos);
        MidiTrack track;
        track.data.assign(bytes.begin() + pos, bytes.begin() + pos + n);
        tracks.push_back(std::move(track));
        pos += n;
    }
    tracks_ = std::move(tracks);
    tempo_.store(kInitialTempo);
    return true;
}

bool MidiSequencer::play() {
    if (tracks_.empty() || playing_.load()) return false;
    stop_timer();  // a timer that was started but has not ticked yet
    rewind();
    if (!port_.open(MidiOutPort::kMidiMapper)) return false;
    {
        std::lock_guard guard(state_mutex_);
        stopped_ = false;
    }
    return start_timer(1);
}

void MidiSequencer::stop() {
    if (tracks_.empty()) return;
    bool was_playing;
    {
        std::lock_guard guard(state_mutex_);
        stopped_ = true;
        was_playing = playing_.exchange(false);
    }
    // Also a timer that has not ticked yet (playing is only set by the first tick).
    const bool timer = timer_running();
    if (!was_playing && !timer) {
        if (!on_timer_thread()) stop_timer();  // collects a thread that stopped itself
        return;
    }
    stop_timer();
    port_.close();
}

void MidiSequencer::rewind() {
    tick_counter_ = 0;
    base_position_ = 0;
    for (auto& track : tracks_) {
        track.position = 0;
        track.active = true;
        track.next_tick = 0;
        uint32_t delta = 0;
        if (read_number(track, delta))
            track.next_tick = delta;
        else
            track.active = false;
    }
}

uint64_t MidiSequencer::ticks_since_tempo_change() const {
    return uint64_t{division_} * tick_counter_ * 1000 / tempo_.load();
}

uint64_t MidiSequencer::idle_periods() const {
    uint64_t next = UINT64_MAX;
    for (const auto& track : tracks_)
        if (track.active) next = std::min<uint64_t>(next, track.next_tick);
    const uint64_t tempo = tempo_.load();
    if (next == UINT64_MAX || division_ == 0 || tempo == 0 || next <= base_position_) return 0;
    // The call made at counter c sees division * c * 1000 / tempo ticks (rounded down);
    // the first c that reaches the next event is ceil(need * tempo / (division * 1000)).
    const uint64_t need = next - base_position_;
    const uint64_t per = uint64_t{division_} * 1000;
    const uint64_t c = (need * tempo + per - 1) / per;
    // One call less, so that rounding can only make it early, never late.
    return c > tick_counter_ + 1 ? c - tick_counter_ - 1 : 0;
}

void MidiSequencer::skip_idle_periods(uint64_t n) {
    // Calls that reach no event only count the period (a track is active, or there
    // would be no idle periods).
    tick_counter_ += n;
    std::lock_guard guard(state_mutex_);
    if (!stopped_) playing_.store(true);
}

void MidiSequencer::timer_tick() {
    const uint64_t position = ticks_since_tempo_change() + base_position_;
    bool any_active = false;
    for (auto& track : tracks_) {
        if (!track.active) continue;
        any_active = true;
        while (track.active && track.next_tick <= position) process_event(track);
    }
    ++tick_counter_;
    if (!any_active) {
        if (loop_.load())
            rewind();
        else
            stop();
    } else {
        std::lock_guard guard(state_mutex_);
        if (!stopped_) playing_.store(true);
    }
}

bool MidiSequencer::read_byte(MidiTrack& track, uint8_t& value) {
    if (track.position >= track.data.size()) return false;
    value = track.data[track.position++];
    return true;
}

bool MidiSequencer::read_number(MidiTrack& track, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t b;
        if (!read_byte(track, b)) return false;
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return false;  // longer than four bytes
}

void MidiSequencer::process_event(MidiTrack& track) {
    auto end_track = [&] { track.active = false; };
    uint8_t byte;
    if (!read_byte(track, byte)) return end_track();
    uint8_t status = byte;
    if (!(byte & 0x80)) {
        status = track.running_status;
        --track.position;  // the byte is data
        if (!(status & 0x80)) return end_track();
    }
    uint8_t data1 = 0, data2 = 0;
    switch (status & 0xF0) {
        case 0x80:
        case 0x90:
        case 0xA0:
        case 0xB0:
        case 0xE0:
            if (!read_byte(track, data1) || !read_byte(track, data2)) return end_track();
            break;
        case 0xC0:
        case 0xD0:
            if (!read_byte(track, data1)) return end_track();
            break;
        default:
            if (status == 0xF0) {
                uint32_t n;
                if (!read_number(track, n) || n > track.data.size() - track.position)
                    return end_track();
                std::vector<uint8_t> message;
                message.reserve(n + 1);
                message.push_back(0xF0);
                message.insert(message.end(), track.data.begin() + track.position,
                               track.data.begin() + track.position + n);
                track.position += n;
                port_.long_message(message);
            } else if (status == 0xFF) {
                uint8_t type;
                uint32_t n;
                if (!read_byte(track, type) || !read_number(track, n) ||
                    n > track.data.size() - track.position)
                    return end_track();
                if (type == 0x2F) return end_track();
                if (type == 0x51) {
                    base_position_ += ticks_since_tempo_change();
                    tick_counter_ = 0;
                    uint32_t tempo = 0;
                    for (uint32_t i = 0; i < n; ++i)
                        tempo = (tempo << 8) | track.data[track.position + i];
                    // A tempo of 0 would divide by zero: such an event is ignored.
                    if (tempo != 0) tempo_.store(tempo);
                }
                track.position += n;
            }
            break;
    }
    if (status < 0xF0) port_.short_message(status, data1, data2);
    track.running_status = status;
    uint32_t delta;
    if (!read_number(track, delta)) return end_track();
    track.next_tick += delta;
}

}  // namespace lv::audio
