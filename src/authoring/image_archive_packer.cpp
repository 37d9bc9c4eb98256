/*
 * Converts between an image archive and a folder of numbered PNG files plus a TOML manifest.
 * Unpacking records each entry's table fields, takes the compression format and a guessed level
 * from its raw block, writes the decoded pixels as PNG and writes the manifest last. Packing reads
 * the manifest, loads each PNG named beside it, checks its size against the entry's rectangle, and
 * passes the list to write_image_archive with the manifest's magic. The guessed level is what lets
 * a repack give blocks of the same size.
 */
#include "authoring/image_archive_packer.h"

#include <cstdio>
#include <filesystem>

#include "authoring/image_archive_writer.h"
#include "authoring/image_manifest.h"
#include "graphics/image_archive.h"
#include "graphics/picture.h"
#include "graphics/png_io.h"
#include "persist/compression.h"

namespace lv::authoring {
namespace {

// The compression level a block was most likely made with, so that packing again gives
// blocks of the same size (and so the same table). bzip2 records its level; zlib only
// records a class of levels, of which the highest of each class is taken.
int guess_level(uint32_t format_id, const std::vector<uint8_t>& block) {
    // A block too short to hold a format's level marker falls back to 9, the manifest's default
    // level.
    if (block.size() < compression::kHeaderSize + 4) return 9;
    const uint8_t* payload = block.data() + compression::kHeaderSize;
    // A bzip2 stream starts with "BZh" and then the level digit, so payload[3] is '1'..'9'. Any
    // other byte falls through to the final return.
    if (format_id == compression::kBzip2 && payload[3] >= '1' && payload[3] <= '9')
        return payload[3] - '0';
    if (format_id == compression::kZlib) {
        // The zlib FLEVEL field is the top two bits of the second header byte: class 2, for
        // example, maps to level 6.
        static constexpr int kByClass[4] = {1, 5, 6, 9};
        return kByClass[payload[1] >> 6];
    }
    // Stored blocks, and bzip2 blocks without a valid level digit, get level 0.
    return 0;
}

}  // namespace

bool unpack_image_archive(const std::string& archive_path, const std::string& out_dir,
                          std::string& error) {
    graphics::ImageArchive archive;
    if (!archive.open(archive_path)) {
        error = archive_path + ": " + archive.error_text();
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    ImageManifest manifest;
    manifest.magic = archive.magic();
    for (uint32_t i = 0; i < archive.entry_count(); ++i) {
        const graphics::ImageEntry& entry = archive.entries()[i];
        ImageManifestEntry e;
        e.name = entry.name;
        e.part_name = entry.part_name;
        e.rect = entry.rect;
        e.word0 = entry.word0;
        e.word1 = entry.word1;
        std::vector<uint8_t> block;
        // The raw block supplies the container header that the format and level are read from. A
        // block shorter than that header stops the whole unpack.
        if (!archive.read_block(i, block) || block.size() < compression::kHeaderSize) {
            error = "entry " + std::to_string(i) + ": block cut short";
            return false;
        }
        const uint32_t id = compression::read_header(block).format_id;
        // The alternative stored id is recorded as kStored.
        e.format_id = id == compression::kStoredAlt ? compression::kStored : id;
        e.level = guess_level(e.format_id, block);
        graphics::Picture picture;
        if (!archive.load(i, picture)) {
            error = "entry " + std::to_string(i) + ": " + archive.error_text();
            return false;
        }
        // A part without pixels gets no PNG and an empty file name. Packing accepts that only when
        // the rectangle has zero width or height.
        if (picture.loaded()) {
            char file[16];
            // Entry 7 becomes "0007.png". The 16-byte buffer fits any 32-bit index.
            std::snprintf(file, sizeof file, "%04u.png", i);
            e.file = file;
            if (!graphics::write_png((std::filesystem::path(out_dir) / file).string(),
                                     picture.pixels(), picture.width(), picture.height(), &error))
                return false;
        }
        manifest.entries.push_back(std::move(e));
    }
    return write_image_manifest((std::filesystem::path(out_dir) / kImageManifestName).string(),
                                manifest, error);
}

bool pack_image_archive(const std::string& manifest_path, const std::string& archive_path,
                        std::string& error) {
    ImageManifest manifest;
    if (!read_image_manifest(manifest_path, manifest, error)) return false;
    // PNG file names in the manifest are resolved against the manifest's own folder.
    const std::filesystem::path base = std::filesystem::path(manifest_path).parent_path();
    std::vector<ImageArchiveEntry> entries;
    for (size_t i = 0; i < manifest.entries.size(); ++i) {
        const ImageManifestEntry& m = manifest.entries[i];
        // The fields follow ImageArchiveEntry's declaration order. The pixels stay empty until a
        // PNG is loaded.
        ImageArchiveEntry e{m.name,  m.part_name, m.rect,      m.word0,
                            m.word1, {},          m.format_id, m.level};
        if (!m.file.empty()) {
            graphics::PngImage png;
            if (!graphics::read_png((base / m.file).string(), png, &error)) return false;
            // A size mismatch would fail build_image_archive's width-times-height check anyway. It
            // is rejected here with the file name and the entry index.
            if (png.width != m.rect.width() || png.height != m.rect.height()) {
                error = m.file + ": " + std::to_string(png.width) + "x" +
                        std::to_string(png.height) + " does not match the rectangle of entry " +
                        std::to_string(i);
                return false;
            }
            e.pixels = std::move(png.pixels);
        } else if (m.rect.width() != 0 && m.rect.height() != 0) {
            error = "entry " + std::to_string(i) + " has a rectangle but no file";
            return false;
        }
        entries.push_back(std::move(e));
    }
    return write_image_archive(archive_path, entries, error, manifest.magic);
}

}  // namespace lv::authoring
