/*
 * Lays out a sound archive in memory in two passes. The first pass computes each stream's start
 * offset after the header. The second writes the header, the records and the streams with
 * ByteWriter, in the same order.
 */
#include "authoring/sound_archive_writer.h"

#include "audio/sound_archive.h"
#include "persist/byte_writer.h"

namespace lv::authoring {

std::vector<uint8_t> build_sound_archive(const std::vector<SoundArchiveInput>& entries,
                                         std::string& error) {
    using audio::SoundArchive;
    if (entries.empty()) {
        error = "an archive needs at least one entry";
        return {};
    }
    // The header is the magic plus a 4-byte count, then 8 bytes and the name per record. For
    // example, names of 4 and 6 bytes put the first stream at kMagicSize + 4 + 12 + 14.
    uint64_t offset = SoundArchive::kMagicSize + 4;
    for (const auto& e : entries) offset += 8 + e.name.size();
    std::vector<uint32_t> offsets;
    for (const auto& e : entries) {
        // Stops once a start offset no longer fits 32 bits; the short offsets list then gives the
        // error below.
        if (offset > 0xFFFFFFFFu) break;
        offsets.push_back(static_cast<uint32_t>(offset));
        offset += e.stream.size();
    }
    // The final offset is the archive's end, so the last stream must also end within 32 bits.
    if (offsets.size() != entries.size() || offset > 0xFFFFFFFFu) {
        error = "the archive would be larger than 4 GiB";
        return {};
    }
    persist::ByteWriter out;
    out.put_bytes(SoundArchive::kMagic, SoundArchive::kMagicSize);
    out.put_u32(static_cast<uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out.put_u32(offsets[i]);
        out.put_u32(static_cast<uint32_t>(entries[i].name.size()));
        out.put_bytes(entries[i].name.data(), entries[i].name.size());
    }
    for (const auto& e : entries) out.put_bytes(e.stream);
    return out.take();
}

}  // namespace lv::authoring
