// lvtool list: prints the entries of an archive, whatever its kind (see list_format.h).
#include <cstdio>
#include <string_view>

#include "command.h"
#include "graphics/image_archive.h"
#include "list_format.h"
#include "persist/byte_reader.h"
#include "persist/file_handle.h"
#include "persist/shift_jis.h"

namespace lv::tool {

// The registry is a function-local static, so it is built on first use even when a registration
// runs before this file's other globals are initialized.
static std::vector<ListFormat>& format_registry() {
    static std::vector<ListFormat> formats;
    return formats;
}

// Always returns true; there is no failure to report.
bool register_list_format(ListFormat format) {
    format_registry().push_back(std::move(format));
    return true;
}

const std::vector<ListFormat>& list_formats() {
    return format_registry();
}

namespace {

// Names the first four bytes of an entry's block, read as a 32-bit value; a value with no case
// prints as "?".
const char* format_name(uint32_t id) {
    switch (id) {
        case 0:
            return "stored";
        case 1:
            return "zlib";
        case 2:
            return "bzip2";
        case 3:
            return "stored";
        default:
            return "?";
    }
}

// Prints one row per entry; an entry whose block can't be read, or holds fewer than four bytes,
// shows "-" as its format.
int list_image_archive(const std::string& path) {
    graphics::ImageArchive archive;
    if (!archive.open(path)) {
        std::fprintf(stderr, "lvtool list: %s: %s\n", path.c_str(), archive.error_text().c_str());
        return 1;
    }
    std::printf("image archive, %u entries\n", archive.entry_count());
    // Names last: their widths on a terminal differ from their byte counts.
    std::printf("%5s  %-26s %10s %10s %10s %-6s %8s  %s\n", "index", "rect (l, t, r, b)", "word0",
                "word1", "offset", "format", "bytes", "name / part");
    for (uint32_t i = 0; i < archive.entry_count(); ++i) {
        const graphics::ImageEntry& e = archive.entries()[i];
        std::vector<uint8_t> block;
        std::string kind = "-";
        if (archive.read_block(i, block) && block.size() >= 4)
            kind = format_name(persist::load_u32(block.data()));
        // The rectangle is formatted first so it can be padded as one 26-character column.
        char rect[48];
        std::snprintf(rect, sizeof rect, "%d, %d, %d, %d", e.rect.left, e.rect.top, e.rect.right,
                      e.rect.bottom);
        // Names are converted from Shift_JIS to UTF-8 with the lossy converter before printing.
        std::printf("%5u  %-26s %10u %10u %10u %-6s %8zu  %s / %s\n", i, rect, e.word0, e.word1,
                    e.data_offset, kind.c_str(), block.size(),
                    persist::sjis_to_utf8_lossy(e.name).c_str(),
                    persist::sjis_to_utf8_lossy(e.part_name).c_str());
    }
    return 0;
}

LV_LIST_FORMAT({"image archive (.pcd)",
                [](const std::string&, std::span<const uint8_t> head) {
                    // The size check comes first because head is shorter than 64 bytes for a short
                    // file, for example 6 bytes for a 6-byte file.
                    return head.size() >= 10 &&
                           std::string_view(reinterpret_cast<const char*>(head.data()), 10) ==
                               "IMAGEDATE ";
                },
                list_image_archive});

int list(const Args& args) {
    // --formats is recognized only as the sole argument.
    if (args.size() == 1 && args[0] == "--formats") {
        for (const ListFormat& f : list_formats()) std::printf("%s\n", f.name.c_str());
        return 0;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: lvtool list ARCHIVE\n");
        return 2;
    }
    const std::string& path = args[0];
    persist::FileHandle file;
    if (file.open_read(path) == persist::FileHandle::kInvalidSize) {
        std::fprintf(stderr, "lvtool list: cannot open %s\n", path.c_str());
        return 1;
    }
    // Only the first 64 bytes are read, and head is shrunk to the count actually read, so probes
    // never see the zero fill.
    std::vector<uint8_t> head(64);
    head.resize(file.read(head.data(), static_cast<uint32_t>(head.size())));
    file.close();
    // The first format whose probe accepts the file lists it; registrations from different
    // translation units come in an order the language does not fix.
    for (const ListFormat& f : list_formats())
        if (f.probe(path, head)) return f.list(path);
    std::fprintf(stderr, "lvtool list: %s: not an archive this tool knows (see --formats)\n",
                 path.c_str());
    return 1;
}

}  // namespace

LV_TOOL_COMMAND({"list", "ARCHIVE | --formats", "list the entries of an archive", list});

}  // namespace lv::tool
