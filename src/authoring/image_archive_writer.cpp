/*
 * Serialises image archive entries. Every part's pixels are first compressed into their own block,
 * so the table size and all block offsets are known. Then the magic, the entry count and the table
 * are written, followed by the blocks in the same order. write_image_archive stores those bytes in
 * a file, and plain_picture makes a single-colour entry.
 */
#include "authoring/image_archive_writer.h"

#include <cstring>
#include <exception>

#include "authoring/container_writer.h"
#include "persist/byte_writer.h"
#include "persist/file_contents.h"

namespace lv::authoring {

bool build_image_archive(const std::vector<ImageArchiveEntry>& entries, std::vector<uint8_t>& out,
                         std::string& error, std::string_view magic) {
    if (magic.size() != 10) {
        error = "the magic must be 10 bytes";
        return false;
    }
    std::vector<std::vector<uint8_t>> blocks(entries.size());
    // The table starts after the 10-byte magic and the 4-byte entry count.
    uint64_t table_end = 14;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ImageArchiveEntry& e = entries[i];
        const long long w = e.rect.width(), h = e.rect.height();
        // Width and height are held as long long so their product cannot overflow int. A 4x3
        // rectangle needs exactly 12 pixels.
        if (w < 0 || h < 0 || static_cast<unsigned long long>(w * h) != e.pixels.size()) {
            error = "entry " + std::to_string(i) + ": pixels do not cover the rectangle";
            return false;
        }
        // Each pixel's four bytes are copied in memory order, so the block carries the machine's
        // byte order.
        std::vector<uint8_t> raw(e.pixels.size() * 4);
        if (!raw.empty()) std::memcpy(raw.data(), e.pixels.data(), raw.size());
        try {
            compression::compress(e.format_id, raw, e.level, blocks[i]);
        } catch (const std::exception& ex) {
            error = "entry " + std::to_string(i) + ": " + ex.what();
            return false;
        }
        // Each table row is 36 fixed bytes (two words, four edges, two lengths and the offset)
        // plus both names. With an 8-byte name and "NO NAME", a row is 51 bytes.
        table_end += 36 + e.name.size() + e.part_name.size();
    }
    uint64_t offset = table_end;
    persist::ByteWriter w;
    w.put_bytes(magic.data(), magic.size());
    w.put_u32(static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const ImageArchiveEntry& e = entries[i];
        // This check runs before each row is written, so every stored offset fits 32 bits. The
        // check after the loop covers the end of the last block.
        if (offset > UINT32_MAX) {
            error = "archive larger than 4 GiB";
            return false;
        }
        w.put_u32(e.word0);
        w.put_u32(e.word1);
        w.put_i32(e.rect.left);
        w.put_i32(e.rect.top);
        w.put_i32(e.rect.right);
        w.put_i32(e.rect.bottom);
        w.put_u32(static_cast<uint32_t>(e.name.size()));
        w.put_inverted_text(e.name);
        w.put_u32(static_cast<uint32_t>(e.part_name.size()));
        w.put_inverted_text(e.part_name);
        w.put_u32(static_cast<uint32_t>(offset));
        offset += blocks[i].size();
    }
    if (offset > UINT32_MAX) {
        error = "archive larger than 4 GiB";
        return false;
    }
    for (const auto& b : blocks) w.put_bytes(b);
    out = w.take();
    return true;
}

bool write_image_archive(const std::string& path, const std::vector<ImageArchiveEntry>& entries,
                         std::string& error, std::string_view magic) {
    std::vector<uint8_t> bytes;
    if (!build_image_archive(entries, bytes, error, magic)) return false;
    if (!persist::replace_file_contents(path, bytes)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Width and height also go into word0 and word1. The format and level keep their defaults, zlib at
// 9.
ImageArchiveEntry plain_picture(std::string name, std::string part, graphics::PixelRect rect,
                                uint32_t colour) {
    ImageArchiveEntry e;
    e.name = std::move(name);
    e.part_name = std::move(part);
    e.rect = rect;
    e.word0 = static_cast<uint32_t>(rect.width());
    e.word1 = static_cast<uint32_t>(rect.height());
    e.pixels.assign(static_cast<size_t>(rect.width()) * rect.height(), colour);
    return e;
}

}  // namespace lv::authoring
