/*
 * Reads and writes the system data file in a fixed field order: the settings block through the
 * settings code, then the flags, the read map, the seen-picture names and the ending byte. Parsing
 * stops at the first field the file cannot supply and keeps defaults after it, while only a failed
 * settings block makes the result false. Writing builds the whole byte image first and hands it to
 * a whole-file replace.
 */
#include "persist/system_data.h"

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/file_contents.h"

namespace lv::persist {

namespace {

// Larger files are damaged beyond use; their tail is ignored.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

void read_flags(ByteReader& in, std::array<int32_t, kPersistentFlagCount>& flags) {
    // Zero-filled, so whatever read_some leaves unfilled reads as flag 0; r then holds exactly
    // 8000 bytes, which lets every read_i32 below succeed.
    std::array<uint8_t, kPersistentFlagCount * 4> raw{};
    in.read_some(raw.data(), raw.size());
    ByteReader r(raw);
    for (auto& f : flags) f = *r.read_i32();
}

bool read_read_map(ByteReader& in, std::vector<std::pair<uint32_t, uint32_t>>& list) {
    const auto count = in.read_u32();
    if (!count) return false;
    // Each entry takes 8 bytes, so a count of 10 with 20 bytes left keeps 2 entries and returns
    // false, leaving later fields at their defaults.
    const size_t present = std::min<size_t>(*count, in.remaining() / 8);
    list.reserve(present);
    for (size_t i = 0; i < present; ++i) {
        const uint32_t label = *in.read_u32();
        list.emplace_back(label, *in.read_u32());
    }
    return present == *count;
}

std::optional<std::string> read_name(ByteReader& in) {
    const auto length = in.read_u32();
    if (!length) return std::nullopt;
    return in.read_inverted_text(*length);
}

bool read_seen_pictures(ByteReader& in, std::vector<std::pair<std::string, std::string>>& list) {
    const auto count = in.read_u32();
    if (!count) return false;
    // Each entry needs at least its two 4-byte lengths, so the reservation never exceeds what the
    // remaining data could hold.
    list.reserve(std::min<size_t>(*count, in.remaining() / 8));
    for (uint32_t i = 0; i < *count; ++i) {
        auto first = read_name(in);
        // An entry is added only when both names read, so a cut entry is dropped and the entries
        // before it are kept.
        auto second = first ? read_name(in) : std::nullopt;
        if (!second) return false;
        list.emplace_back(std::move(*first), std::move(*second));
    }
    return true;
}

// Writes in the order the readers above take, each name's length before its bytes.
void write_rest(ByteWriter& out, const SystemData& data) {
    for (int32_t f : data.persistent_flags) out.put_i32(f);
    out.put_u32(static_cast<uint32_t>(data.read_map.size()));
    for (const auto& [label, offset] : data.read_map) {
        out.put_u32(label);
        out.put_u32(offset);
    }
    out.put_u32(static_cast<uint32_t>(data.seen_pictures.size()));
    for (const auto& [first, second] : data.seen_pictures) {
        out.put_u32(static_cast<uint32_t>(first.size()));
        out.put_inverted_text(first);
        out.put_u32(static_cast<uint32_t>(second.size()));
        out.put_inverted_text(second);
    }
    out.put_u8(data.ending_seen);
}

}  // namespace

bool parse_system_data(std::span<const uint8_t> file, const MixerVolumes& system, SystemData& out) {
    // Reset first so no field of an earlier value survives a short or foreign file.
    out = SystemData{};
    ByteReader in(file);
    if (!read_settings(in, system, out.settings)) return false;
    read_flags(in, out.persistent_flags);
    if (!read_read_map(in, out.read_map)) return true;
    if (!read_seen_pictures(in, out.seen_pictures)) return true;
    if (const auto ending = in.read_u8()) out.ending_seen = *ending;
    return true;
}

bool load_system_data(const std::string& path, const MixerVolumes& system, SystemData& out) {
    const auto bytes = read_file_contents(path, kMaxFileBytes);
    return parse_system_data(bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>(),
                             system, out);
}

std::vector<uint8_t> serialize_system_data(const SystemData& data, uint8_t live_windowed) {
    ByteWriter out;
    write_settings(out, data.settings, live_windowed);
    write_rest(out, data);
    return out.take();
}

bool save_system_data(const std::string& path, const SystemData& data, uint8_t live_windowed) {
    return replace_file_contents(path, serialize_system_data(data, live_windowed));
}

bool final_save(const std::string& path, SystemData& data, uint8_t live_windowed,
                const MixerVolumes& startup_volumes, const SettingsExitHooks& hooks) {
    ByteWriter out;
    write_settings_at_exit(out, data.settings, live_windowed, startup_volumes, hooks);
    write_rest(out, data);
    return replace_file_contents(path, out.bytes());
}

}  // namespace lv::persist
