/*
 * Builds an animation archive in two passes: the first works out every offset, compressing each
 * part's pixels on the way because the block sizes decide where everything after them lands, and
 * the second writes the bytes in exactly the order the offsets assumed. The file starts with a
 * 10-byte magic, the entry count and one u32 header offset per entry. Then come all the entry
 * headers, and then, for each animation, its part table followed by its parts' blocks.
 * write_anime_archive only builds the bytes and hands them to replace_file_contents.
 */
#include "authoring/anime_archive_writer.h"

#include <cstring>
#include <exception>
#include <string_view>

#include "authoring/container_writer.h"
#include "graphics/anime_archive.h"
#include "persist/byte_writer.h"
#include "persist/file_contents.h"

namespace lv::authoring {
namespace {

// A frame entry is five u32 words (reserved, visible, x, y, alpha); a part head is four i32
// rectangle edges plus the u32 block offset.
constexpr uint32_t kFrameEntrySize = 20;
constexpr uint32_t kPartHeadSize = 20;  // rect and block offset

// Must match the writes below: name length and bytes, seven words (word0, word1, part count, parts
// offset, frame count, two reserved), then three counted lists. Example: name "ab", 3 frame times,
// empty other lists gives 4+2+28+4+12+4+4 = 58.
uint64_t header_size(const AnimeEntry& e) {
    return 4 + e.name.size() + 4 * 7 + 4 + 4 * e.frame_times.size() + 4 + 4 * e.second_list.size() +
           4 + 4 * e.third_list.size();
}

void put_list(persist::ByteWriter& w, const std::vector<uint32_t>& list) {
    w.put_u32(static_cast<uint32_t>(list.size()));
    for (uint32_t v : list) w.put_u32(v);
}

}  // namespace

bool build_anime_archive(const std::vector<AnimeEntry>& entries, std::vector<uint8_t>& out,
                         std::string& error) {
    if (entries.empty()) {
        error = "an animation archive needs at least one animation";
        return false;
    }
    // Compress first: the blocks' sizes decide every offset.
    std::vector<std::vector<std::vector<uint8_t>>> blocks(entries.size());
    // Magic (10 bytes), count, then one offset per entry; two entries put the first header at
    // 10+4+8 = 22.
    uint64_t offset = 10 + 4 + 4 * static_cast<uint64_t>(entries.size());
    std::vector<uint64_t> header_offsets;
    for (const AnimeEntry& e : entries) {
        header_offsets.push_back(offset);
        offset += header_size(e);
    }
    std::vector<uint64_t> parts_offsets;
    std::vector<std::vector<uint64_t>> block_offsets(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const AnimeEntry& e = entries[i];
        const std::string where = "animation " + std::to_string(i);
        parts_offsets.push_back(offset);
        const uint64_t frames = e.frame_times.size();
        // The part table comes straight after the headers, or after the previous animation's
        // blocks: 2 parts of 3 frames take 2 × (20 + 60) = 160 bytes.
        offset += e.parts.size() * (kPartHeadSize + kFrameEntrySize * frames);
        for (size_t p = 0; p < e.parts.size(); ++p) {
            const AnimePart& part = e.parts[p];
            const std::string pwhere = where + " part " + std::to_string(p);
            const long long w = part.rect.width(), h = part.rect.height();
            // Negative sizes are refused before multiplying, so w * h is compared only for a
            // proper rectangle.
            if (w < 0 || h < 0 || static_cast<unsigned long long>(w * h) != part.pixels.size()) {
                error = pwhere + ": pixels do not cover the rectangle";
                return false;
            }
            if (part.frames.size() != frames) {
                error = pwhere + ": " + std::to_string(part.frames.size()) +
                        " frames, the animation has " + std::to_string(frames);
                return false;
            }
            // Four bytes per pixel, copied in the host's byte order.
            std::vector<uint8_t> raw(part.pixels.size() * 4);
            if (!raw.empty()) std::memcpy(raw.data(), part.pixels.data(), raw.size());
            std::vector<uint8_t> block;
            try {
                compression::compress(part.format_id, raw, part.level, block);
            } catch (const std::exception& ex) {
                error = pwhere + ": " + ex.what();
                return false;
            }
            // A block offset points at the u32 length that precedes the compressed bytes, hence
            // the extra 4.
            block_offsets[i].push_back(offset);
            offset += 4 + block.size();
            blocks[i].push_back(std::move(block));
        }
    }
    // Every offset is written as a u32, so the whole layout must fit below 2^32.
    if (offset > UINT32_MAX) {
        error = "archive larger than 4 GiB";
        return false;
    }

    persist::ByteWriter w;
    const std::string_view magic = graphics::AnimeArchive::kMagic;
    w.put_bytes(magic.data(), magic.size());
    w.put_u32(static_cast<uint32_t>(entries.size()));
    for (uint64_t o : header_offsets) w.put_u32(static_cast<uint32_t>(o));
    for (size_t i = 0; i < entries.size(); ++i) {
        const AnimeEntry& e = entries[i];
        w.put_u32(static_cast<uint32_t>(e.name.size()));
        w.put_bytes(e.name.data(), e.name.size());
        w.put_u32(e.word0);
        w.put_u32(e.word1);
        w.put_u32(static_cast<uint32_t>(e.parts.size()));
        w.put_u32(static_cast<uint32_t>(parts_offsets[i]));
        w.put_u32(static_cast<uint32_t>(e.frame_times.size()));
        w.put_u32(e.reserved[0]);
        w.put_u32(e.reserved[1]);
        put_list(w, e.frame_times);
        put_list(w, e.second_list);
        put_list(w, e.third_list);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const AnimeEntry& e = entries[i];
        for (size_t p = 0; p < e.parts.size(); ++p) {
            const AnimePart& part = e.parts[p];
            w.put_i32(part.rect.left);
            w.put_i32(part.rect.top);
            w.put_i32(part.rect.right);
            w.put_i32(part.rect.bottom);
            w.put_u32(static_cast<uint32_t>(block_offsets[i][p]));
            for (const AnimeFrame& f : part.frames) {
                w.put_u32(f.reserved);
                w.put_u32(f.visible);
                w.put_i32(f.x);
                w.put_i32(f.y);
                w.put_u32(f.alpha);
            }
        }
        // The blocks of animation i follow all its part tables, matching block_offsets as computed
        // in the first pass.
        for (const auto& block : blocks[i]) {
            w.put_u32(static_cast<uint32_t>(block.size()));
            w.put_bytes(block);
        }
    }
    out = w.take();
    return true;
}

bool write_anime_archive(const std::string& path, const std::vector<AnimeEntry>& entries,
                         std::string& error) {
    std::vector<uint8_t> bytes;
    if (!build_anime_archive(entries, bytes, error)) return false;
    if (!persist::replace_file_contents(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace lv::authoring
