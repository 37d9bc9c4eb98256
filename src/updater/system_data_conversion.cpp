/*
 * Decides how the updater rewrites sys_.dat into the current format. A file that already starts
 * with the current identity fields is left alone; one too short for the old settings block, or
 * whose persistent data does not parse, is rebuilt from default settings plus whatever the game's
 * reader keeps of it. Otherwise the identity fields are followed by a new settings block and the
 * old persistent data byte for byte. The old settings are carried over field by field only when
 * their font is among the installed faces; otherwise the defaults, with the system's mixer
 * volumes, take their place.
 */
#include "updater/system_data_conversion.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/file_identity.h"
#include "persist/system_data.h"

namespace lv::updater {

namespace {

using OldBlock = std::span<const uint8_t, kOldSettingsBlockSize>;

void copy_bytes(const OldBlock& old, persist::SettingsBlock& block, size_t offset, size_t count) {
    std::memcpy(block.data() + offset, old.data() + offset, count);
}

// A zero-terminated text of a fixed field, terminator included (the whole field when it
// has none).
void copy_text(const OldBlock& old, persist::SettingsBlock& block, size_t offset, size_t field) {
    // Example: a field holding A, B, C and then a zero copies four bytes; a 32-byte font field
    // with no zero is copied whole.
    size_t n = 0;
    while (n < field && old[offset + n] != 0) ++n;
    copy_bytes(old, block, offset, std::min(n + 1, field));
}

constexpr size_t kFontOffset = 13, kFontField = 32;

bool skip_counted(persist::ByteReader& in, size_t entry_bytes) {
    const auto count = in.read_u32();
    // The count is checked against what is left before multiplying, so a huge count fails instead
    // of wrapping count * entry_bytes.
    return count && *count <= in.remaining() / entry_bytes && in.skip(*count * entry_bytes);
}

bool skip_names(persist::ByteReader& in) {
    const auto count = in.read_u32();
    if (!count) return false;
    // Each entry is two length-prefixed strings; 2ull widens the doubling so a count near the u32
    // limit cannot wrap, and the first short string ends the loop.
    for (uint32_t i = 0; i < *count * 2ull; ++i) {
        const auto length = in.read_u32();
        if (!length || !in.skip(*length)) return false;
    }
    return true;
}

persist::MixerVolumes system_volumes(const ConversionInputs& inputs) {
    // Without a volume source the volumes are default-constructed.
    return inputs.system_volumes ? inputs.system_volumes() : persist::MixerVolumes{};
}

// The runtime's defaults over what the game's own reader makes of the damaged persistent
// data: it keeps every field and every list entry that is whole and stops at the first
// that is not, as it does with a sys_.dat of its own that ends early.
Conversion replace_damaged(std::string why, std::span<const uint8_t> rest,
                           const ConversionInputs& inputs) {
    const persist::MixerVolumes volumes = system_volumes(inputs);
    persist::ByteWriter current;
    persist::put_identity_field(current, persist::kTitleField);
    persist::put_identity_field(current, persist::kSystemDataVersionField);
    const persist::SettingsBlock defaults =
        persist::serialize_settings(persist::default_settings(volumes));
    current.put_bytes(defaults.data(), defaults.size());
    current.put_bytes(rest);
    persist::SystemData data;
    // The parse result is not checked: whatever data holds afterwards is kept, and its settings
    // are overwritten with the defaults either way.
    persist::parse_system_data(current.take(), volumes, data);
    data.settings = persist::default_settings(volumes);

    Conversion c;
    c.kind = Conversion::Kind::Replace;
    c.error = std::move(why);
    c.bytes = persist::serialize_system_data(data, data.settings.windowed);
    return c;
}

}  // namespace

persist::SettingsBlock convert_keeping_settings(OldBlock old) {
    // Zero-initialised, so bytes not copied below, such as byte 7 and the rest of a text field
    // after its terminator, stay zero.
    persist::SettingsBlock block{};
    copy_bytes(old, block, 0, 7);
    copy_bytes(old, block, 8, 4);   // antialias level
    copy_bytes(old, block, 12, 1);  // drop shadow
    copy_bytes(old, block, 45, 2);  // windowed, confirm on exit
    copy_text(old, block, kFontOffset, kFontField);
    copy_bytes(old, block, 48, 24);  // four mixer volumes, voice and effect volumes
    copy_bytes(old, block, 75, 9);   // save and load dialog flags, auto-save on
    copy_bytes(old, block, 84, 12);  // auto-save slot, the two last-saved slots
    copy_text(old, block, 96, 256);
    copy_text(old, block, 352, 256);
    const persist::Settings defaults;
    const persist::SettingsBlock pads = persist::serialize_settings(defaults);
    // Pad off, "NO_PAD", the default assignments: the old block had no pad fields.
    std::copy(pads.begin() + kOldSettingsBlockSize, pads.end(),
              block.begin() + kOldSettingsBlockSize);
    return block;
}

persist::SettingsBlock convert_with_defaults(const persist::MixerVolumes& system) {
    return persist::serialize_settings(persist::default_settings(system));
}

bool font_installed(OldBlock old, const std::vector<std::string>& faces) {
    size_t n = 0;
    while (n < kFontField && old[kFontOffset + n] != 0) ++n;
    const std::string_view font(reinterpret_cast<const char*>(old.data() + kFontOffset), n);
    return std::any_of(faces.begin(), faces.end(), [&](const std::string& face) {
        // A prefix match: a stored name that begins with an installed family name counts as
        // installed, and an empty family name never matches.
        return !face.empty() && font.starts_with(face);
    });
}

bool persistent_data_complete(std::span<const uint8_t> bytes) {
    persist::ByteReader in(bytes);
    // The old persistent data must hold the flag words, a counted list of 8-byte entries, the name
    // pairs, and at least one more byte after them.
    return in.skip(persist::kPersistentFlagCount * 4) && skip_counted(in, 8) && skip_names(in) &&
           in.read_u8().has_value();
}

Conversion plan_conversion(std::span<const uint8_t> file, const ConversionInputs& inputs) {
    Conversion c;
    // An empty file returns the default Conversion unchanged.
    if (file.empty()) return c;
    persist::ByteReader header(file);
    if (persist::read_identity_field(header, persist::kTitleField) &&
        persist::read_identity_field(header, persist::kSystemDataVersionField)) {
        c.kind = Conversion::Kind::Current;
        return c;
    }
    // Too short even for the old settings block, so none of the file is carried over.
    if (file.size() < kOldSettingsBlockSize) {
        return replace_damaged("sys_.dat is " + std::to_string(file.size()) +
                                   " bytes long, shorter than the old settings block",
                               {}, inputs);
    }
    const auto rest = file.subspan(kOldSettingsBlockSize);
    if (!persistent_data_complete(rest))
        return replace_damaged("the persistent data in sys_.dat is damaged", rest, inputs);
    const OldBlock old(file.data(), kOldSettingsBlockSize);
    // Without an installed-faces source the old settings are never kept.
    c.kept_settings = inputs.installed_faces && font_installed(old, inputs.installed_faces());
    const persist::SettingsBlock block = c.kept_settings
                                             ? convert_keeping_settings(old)
                                             : convert_with_defaults(system_volumes(inputs));
    persist::ByteWriter out;
    persist::put_identity_field(out, persist::kTitleField);
    persist::put_identity_field(out, persist::kSystemDataVersionField);
    out.put_bytes(block.data(), block.size());
    out.put_bytes(rest);
    c.kind = Conversion::Kind::Convert;
    c.bytes = out.take();
    return c;
}

}  // namespace lv::updater
