/*
 * Writes Standard MIDI Files. A MidiTrackWriter collects events in any order, each tagged with its
 * tick, a rank and an insertion number. build_midi_file sorts each track's events by those three
 * keys and writes the delta times as variable-length quantities. It can compress channel messages
 * with running status, and it closes each track with an end-of-track event at the later of the
 * last event and end_tick(). write_midi_file stores the result in a file.
 */
#include "authoring/midi_writer.h"

#include <algorithm>

#include "persist/byte_writer.h"
#include "persist/file_contents.h"

namespace lv::authoring {
namespace {

// At one tick, meta events come first, then program and controller changes, then note offs, then
// note ons. So a key that ends where it starts again is released before it is struck.
enum Rank { kMeta = 0, kSetup = 1, kOff = 2, kOn = 3 };
// The largest value a four-byte variable-length quantity can hold.
constexpr uint32_t kMaxDelta = 0x0FFFFFFF;

uint8_t status(uint8_t kind, uint8_t channel) {
    return static_cast<uint8_t>(kind | (channel & 0x0F));
}

}  // namespace

void MidiTrackWriter::add(uint32_t tick, int rank, std::vector<uint8_t> bytes) {
    // The running count numbers events in insertion order, which breaks ties between equal tick
    // and rank.
    events_.push_back({tick, rank, static_cast<uint32_t>(events_.size()), std::move(bytes)});
}

void MidiTrackWriter::tempo(uint32_t tick, uint32_t us) {
    // Meta type 0x51 holds microseconds per quarter note in three big-endian bytes: 500000 gives
    // 07 A1 20.
    add(tick, kMeta,
        {0xFF, 0x51, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
         static_cast<uint8_t>(us)});
}

void MidiTrackWriter::time_signature(uint32_t tick, uint8_t numerator, uint8_t denominator_power) {
    // The denominator is a power of two (2 means quarter notes), followed by 24 MIDI clocks per
    // click and 8 thirty-second notes per quarter.
    add(tick, kMeta, {0xFF, 0x58, numerator, denominator_power, 24, 8});
}

void MidiTrackWriter::track_name(uint32_t tick, std::string_view name) {
    std::vector<uint8_t> bytes{0xFF, 0x03};
    bytes.insert(bytes.end(), name.begin(), name.end());
    add(tick, kMeta, std::move(bytes));
}

void MidiTrackWriter::program_change(uint32_t tick, uint8_t channel, uint8_t program) {
    add(tick, kSetup, {status(0xC0, channel), static_cast<uint8_t>(program & 0x7F)});
}

void MidiTrackWriter::control_change(uint32_t tick, uint8_t channel, uint8_t controller,
                                     uint8_t value) {
    add(tick, kSetup,
        {status(0xB0, channel), static_cast<uint8_t>(controller & 0x7F),
         static_cast<uint8_t>(value & 0x7F)});
}

void MidiTrackWriter::note_on(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity) {
    add(tick, kOn,
        {status(0x90, channel), static_cast<uint8_t>(key & 0x7F),
         static_cast<uint8_t>(velocity & 0x7F)});
}

void MidiTrackWriter::note_off(uint32_t tick, uint8_t channel, uint8_t key) {
    // Note offs carry a release velocity of 64.
    add(tick, kOff, {status(0x80, channel), static_cast<uint8_t>(key & 0x7F), 64});
}

void MidiTrackWriter::note(uint32_t tick, uint32_t length, uint8_t channel, uint8_t key,
                           uint8_t velocity) {
    note_on(tick, channel, key, velocity);
    // The off lands at tick + length and, by its rank, sorts before any note on at that same tick.
    note_off(tick + length, channel, key);
}

void append_variable_length(std::vector<uint8_t>& out, uint32_t value) {
    // Up to five 7-bit groups cover 32 bits. Groups are emitted most significant first, all but
    // the last with the top bit set: 200 = 1 * 128 + 72 becomes 0x81 0x48.
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

bool build_midi_file(const std::vector<MidiTrackWriter>& tracks, const MidiFileOptions& options,
                     std::vector<uint8_t>& out, std::string& error) {
    if (options.format > 1) {
        error = "only formats 0 and 1 are written";
        return false;
    }
    if (tracks.empty() || (options.format == 0 && tracks.size() != 1)) {
        error = options.format == 0 ? "format 0 holds exactly one track" : "no track";
        return false;
    }
    // A division above 0x7FFF would set the top bit, which marks SMPTE timing rather than ticks
    // per quarter note.
    if (tracks.size() > 0xFFFF || options.division == 0 || options.division > 0x7FFF) {
        error = "track count or division out of range";
        return false;
    }
    persist::ByteWriter file;
    file.put_bytes("MThd", 4);
    file.put_u32_be(6);
    file.put_u16_be(options.format);
    file.put_u16_be(static_cast<uint16_t>(tracks.size()));
    file.put_u16_be(options.division);
    for (size_t t = 0; t < tracks.size(); ++t) {
        // Sorting a copy leaves the track writer unchanged, so the same tracks can be built again.
        std::vector<MidiTrackWriter::Event> events = tracks[t].events();
        std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            if (a.rank != b.rank) return a.rank < b.rank;
            return a.sequence < b.sequence;
        });
        std::vector<uint8_t> body;
        uint32_t now = 0;
        uint8_t running = 0;  // 0: the next channel message states its status
        auto delta_to = [&](uint32_t tick) {
            // Events are sorted, so tick is never below now and the unsigned difference is the
            // real gap.
            if (tick - now > kMaxDelta) return false;
            append_variable_length(body, tick - now);
            now = tick;
            return true;
        };
        for (const auto& e : events) {
            if (!delta_to(e.tick)) {
                error = "track " + std::to_string(t) + ": delta time too large";
                return false;
            }
            std::vector<uint8_t> bytes = e.bytes;
            // Meta events are written as FF, their type, the data length as a variable-length
            // quantity, then the data. They cancel running status, so the next channel message
            // repeats its status byte.
            if (bytes[0] == 0xFF) {
                body.push_back(0xFF);
                body.push_back(bytes[1]);
                append_variable_length(body, static_cast<uint32_t>(bytes.size() - 2));
                body.insert(body.end(), bytes.begin() + 2, bytes.end());
                running = 0;
                continue;
            }
            // With running status, a note off becomes a note on with velocity 0, so runs of note
            // events on one channel share one status byte.
            if (options.running_status && (bytes[0] & 0xF0) == 0x80)
                bytes = {static_cast<uint8_t>(0x90 | (bytes[0] & 0x0F)), bytes[1], 0};
            // The status byte is left out only when it repeats the previous channel message's
            // status.
            if (!options.running_status || bytes[0] != running) body.push_back(bytes[0]);
            body.insert(body.end(), bytes.begin() + 1, bytes.end());
            running = options.running_status ? bytes[0] : 0;
        }
        // The end-of-track event waits for end_tick() when that is later than the last event.
        if (!delta_to(std::max(now, tracks[t].end_tick()))) {
            error = "track " + std::to_string(t) + ": delta time too large";
            return false;
        }
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        file.put_bytes("MTrk", 4);
        file.put_u32_be(static_cast<uint32_t>(body.size()));
        file.put_bytes(body);
    }
    out = file.take();
    return true;
}

bool write_midi_file(const std::string& path, const std::vector<MidiTrackWriter>& tracks,
                     const MidiFileOptions& options, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!build_midi_file(tracks, options, bytes, error)) return false;
    if (!persist::replace_file_contents(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace lv::authoring
