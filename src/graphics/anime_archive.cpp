/*
 * Reads an animation archive. open parses the preamble, the offset table and every animation
 * header through a buffered TableReader, checking each count against the file size before it sizes
 * anything, and keeps the headers in entries_. find and get turn a name prefix or a 1-based number
 * into an entry index. load_part then reads that entry's part record and picture block from the
 * still-open file and decodes the block into a Picture. Open failures reset the whole archive;
 * load failures keep it open, store the message in error_ and pass it to reporter_ when one is
 * set.
 */
#include "graphics/anime_archive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "graphics/picture.h"
#include "graphics/picture_block.h"
#include "persist/byte_reader.h"
#include "persist/compression.h"

namespace lv::graphics {

static_assert(std::endian::native == std::endian::little,
              "decoded pixel bytes are taken as little-endian 32-bit words");

namespace {

// Ten magic bytes followed by a 4-byte count.
constexpr uint32_t kPreambleBytes = 14;  // magic and entry count
// Smallest header: name length, seven words and three list counts.
constexpr uint32_t kMinHeaderBytes = 4 + 7 * 4 + 3 * 4;
// Real names are a few bytes; anything longer is damage.
constexpr uint32_t kMaxNameLength = 4096;
// Each frame entry is five 32-bit words: reserved, visible, x, y, alpha. A part record is its
// 20-byte head followed by frame_count of these entries.
constexpr uint32_t kFrameEntryBytes = 20;
constexpr uint32_t kPartHeadBytes = 20;  // rect and block offset

// Reads the table front to back through a buffer, never past the file's size.
class TableReader {
  public:
    // Reads are allowed only between start and file_size, and pos_ advances with each successful
    // read.
    TableReader(persist::FileHandle& file, uint32_t file_size, uint32_t start)
        : file_(file), size_(file_size), pos_(start) {}

    uint32_t remaining() const { return size_ - pos_; }

    bool read(void* out, uint32_t count) {
        if (count > remaining()) return false;
        auto* dst = static_cast<uint8_t*>(out);
        while (count > 0) {
            // The buffer holds up to 64 KiB starting at buffer_start_. A read that runs past its
            // end loops and refills from pos_, so one value may span two buffers.
            if (pos_ < buffer_start_ || pos_ >= buffer_start_ + buffer_.size()) {
                if (!refill()) return false;
            }
            const size_t at = pos_ - buffer_start_;
            // With 3 bytes left in the buffer and a 4-byte read, the first pass copies 3 bytes,
            // and the second pass refills and copies 1.
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(count, buffer_.size() - at));
            std::memcpy(dst, buffer_.data() + at, n);
            dst += n;
            count -= n;
            pos_ += n;
        }
        return true;
    }
    bool u32(uint32_t& v) {
        uint8_t b[4];
        if (!read(b, 4)) return false;
        v = persist::load_u32(b);
        return true;
    }
    // A count followed by that many 32-bit values; the count must fit what is left.
    bool list(std::vector<uint32_t>& out) {
        uint32_t n = 0;
        // Checking n against the bytes left before the resize keeps a damaged count from
        // allocating more than the file could hold: with 40 bytes left, at most 10 values are
        // allowed.
        if (!u32(n) || n > remaining() / 4) return false;
        out.resize(n);
        for (uint32_t& v : out)
            if (!u32(v)) return false;
        return true;
    }

  private:
    bool refill() {
        const uint32_t want = std::min<uint32_t>(remaining(), 64 * 1024);
        if (want == 0) return false;
        // Each refill seeks explicitly to pos_. A short seek or a short read fails the whole table
        // read.
        if (file_.seek(static_cast<int32_t>(pos_), nullptr, persist::FILE_BEGIN) != pos_)
            return false;
        buffer_.resize(want);
        if (file_.read(buffer_.data(), want) != want) {
            buffer_.clear();
            return false;
        }
        buffer_start_ = pos_;
        return true;
    }

    persist::FileHandle& file_;
    uint32_t size_;
    uint32_t pos_;
    std::vector<uint8_t> buffer_;
    uint32_t buffer_start_ = 0;
};

// A part's rectangle passes when every edge is within plus or minus kMaxCoordinate, the rectangle
// is not inverted, and its 4-byte-per-pixel size, computed in 64 bits, is within kMaxPictureBytes.
// An empty rectangle, with r equal to l, passes.
bool valid_rect(int l, int t, int r, int b) {
    auto in_range = [](int v) {
        return v >= -AnimeArchive::kMaxCoordinate && v <= AnimeArchive::kMaxCoordinate;
    };
    return in_range(l) && in_range(t) && in_range(r) && in_range(b) && r >= l && b >= t &&
           static_cast<uint64_t>(r - l) * static_cast<uint64_t>(b - t) * 4 <=
               AnimeArchive::kMaxPictureBytes;
}

// For frame_count 3, a record is 20 + 3 * 20 = 80 bytes.
uint64_t part_record_bytes(const AnimeHeader& h) {
    return kPartHeadBytes + uint64_t{kFrameEntryBytes} * h.frame_count;
}

// Whether part_count records lie between parts_offset and the end of the file; by
// division, since the product of two archive counts can pass 64 bits.
bool part_table_fits(const AnimeHeader& h, uint32_t file_size) {
    if (h.parts_offset > file_size) return false;
    // Zero parts need no space, and returning here avoids dividing by zero below.
    if (h.part_count == 0) return true;
    // Worked example: a 1000-byte file with parts_offset 840 and two parts of 80 bytes gives 160 /
    // 2 = 80, so the table just fits.
    return part_record_bytes(h) <= (uint64_t{file_size} - h.parts_offset) / h.part_count;
}

}  // namespace

// Leaves the archive closed, with only error_ and path_ telling why. Unlike fail_load, it calls no
// reporter.
bool AnimeArchive::fail_open(std::string why) {
    entries_.clear();
    offsets_.clear();
    file_.close();
    file_size_ = 0;
    error_ = std::move(why);
    return false;
}

void AnimeArchive::close() {
    entries_.clear();
    offsets_.clear();
    file_.close();
    file_size_ = 0;
}

// Every open starts from a closed archive, so a failed reopen never leaves the earlier archive's
// entries behind.
bool AnimeArchive::open(const std::string& path) {
    close();
    error_.clear();
    path_ = path;
    const uint32_t size = file_.open_read(path);
    if (size == persist::FileHandle::kInvalidSize) return fail_open("cannot open " + path);
    file_size_ = size;

    TableReader in(file_, size, 0);
    char magic[10];
    uint32_t count = 0;
    if (!in.read(magic, sizeof magic) || !in.u32(count))
        return fail_open("animation archive too short");
    if (std::string_view(magic, sizeof magic) != kMagic)
        return fail_open("not an animation archive (no \"ANIMEIMAGE\")");
    if (count == 0) return fail_open("animation archive holds no animations");
    // Each animation needs a 4-byte offset and at least kMinHeaderBytes (44) of header, 48 bytes
    // in all. A 110-byte file therefore admits at most (110 - 14) / 48 = 2 animations. The
    // subtraction cannot wrap, because 14 bytes were just read.
    if (count > (size - kPreambleBytes) / (4 + kMinHeaderBytes))
        return fail_open("animation count " + std::to_string(count) + " does not fit the file");

    // The offset table is kept in offsets_; the headers are read one after another following it,
    // not through these offsets.
    std::vector<uint32_t> offsets(count);
    for (uint32_t& o : offsets)
        if (!in.u32(o)) return fail_open("offset table cut short");

    std::vector<AnimeHeader> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        AnimeHeader& h = entries[i];
        const std::string where = "animation " + std::to_string(i) + ": ";
        uint32_t length = 0;
        // The name length is checked against both the fixed cap and the bytes left before it sizes
        // the string.
        if (!in.u32(length) || length > kMaxNameLength || length > in.remaining())
            return fail_open(where + "bad name length");
        h.name.resize(length);
        if (!in.read(h.name.data(), length)) return fail_open(where + "header cut short");
        uint32_t v[7];
        for (uint32_t& x : v)
            if (!in.u32(x)) return fail_open(where + "header cut short");
        h.word0 = v[0];
        h.word1 = v[1];
        h.part_count = v[2];
        h.parts_offset = v[3];
        h.frame_count = v[4];
        h.reserved[0] = v[5];
        h.reserved[1] = v[6];
        if (!in.list(h.frame_times)) return fail_open(where + "frame times do not fit the file");
        if (!in.list(h.second_list)) return fail_open(where + "second list does not fit the file");
        if (!in.list(h.third_list)) return fail_open(where + "third list does not fit the file");
        // Checked here so that no count taken from a header can size an allocation or an
        // index beyond what the file holds.
        if (!part_table_fits(h, size)) return fail_open(where + "part table does not fit the file");
        // frame_count may be lower than the number of frame times but never higher, so draw_frame
        // can index frame_times with any frame below frame_count.
        if (h.frame_times.size() < h.frame_count)
            return fail_open(where + std::to_string(h.frame_count) + " frames but " +
                             std::to_string(h.frame_times.size()) + " frame times");
    }
    // Members are replaced only after every header has passed, so a failure midway leaves nothing
    // half-read.
    offsets_ = std::move(offsets);
    entries_ = std::move(entries);
    return true;
}

int AnimeArchive::find(std::string_view name) const {
    // Matches by prefix, and the first entry wins: "AB" finds the earliest entry whose name begins
    // with "AB". An empty name or a closed archive gives -1.
    if (name.empty() || entries_.empty() || file_size_ == 0) return -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (std::string_view(entries_[i].name).starts_with(name)) return static_cast<int>(i);
    return -1;
}

int AnimeArchive::get(int64_t number) const {
    // Numbers are 1-based: 1 gives index 0, while 0 or anything past the entry count gives -1.
    if (entries_.empty() || number < 1 || number > static_cast<int64_t>(entries_.size())) return -1;
    return static_cast<int>(number - 1);
}

bool AnimeArchive::fail_load(std::string text) {
    error_ = std::move(text);
    if (reporter_) reporter_(error_);
    return false;
}

bool AnimeArchive::read_at(uint32_t offset, void* out, uint32_t count) {
    // Written as two comparisons so that offset + count cannot wrap in 32 bits.
    if (offset > file_size_ || count > file_size_ - offset) return false;
    if (file_.seek(static_cast<int32_t>(offset), nullptr, persist::FILE_BEGIN) != offset)
        return false;
    return file_.read(out, count) == count;
}

std::string AnimeArchive::load_error_prefix(int entry) const {
    return "animation archive " + path_ + ", animation " + std::to_string(entry) + ": ";
}

bool AnimeArchive::read_part_record(int entry, int part, AnimePartRecord& record) {
    error_.clear();
    // Index checks fail silently with error_ left empty; only problems in the file's data go
    // through fail_load.
    if (entry < 0 || static_cast<size_t>(entry) >= entries_.size()) return false;
    const AnimeHeader& h = entries_[static_cast<size_t>(entry)];
    if (part < 0 || static_cast<uint32_t>(part) >= h.part_count) return false;
    const std::string prefix = load_error_prefix(entry);

    // The whole part table must lie inside the file: 64-bit sums, as the counts are the
    // archive's own.
    if (!part_table_fits(h, file_size_))
        return fail_load(prefix + "part table lies outside the file");
    const uint64_t record_bytes = part_record_bytes(h);

    // The table is read for every part, as the game does; only this part is kept.
    const uint64_t at = uint64_t{h.parts_offset} + record_bytes * static_cast<uint32_t>(part);
    std::vector<uint8_t> raw(static_cast<size_t>(record_bytes));
    if (!read_at(static_cast<uint32_t>(at), raw.data(), static_cast<uint32_t>(record_bytes)))
        return fail_load(prefix + "part table cannot be read");
    // The record's size was checked above: every read below succeeds.
    persist::ByteReader in(raw);
    const int32_t l = *in.read_i32(), t = *in.read_i32(), r = *in.read_i32(), b = *in.read_i32();
    const uint32_t data_offset = *in.read_u32();
    if (!valid_rect(l, t, r, b))
        return fail_load(prefix + "part " + std::to_string(part) + " has a bad rectangle");
    // One entry per frame, in frame order, so frames()[part][frame] lines up with frame_times.
    std::vector<AnimeFrameEntry> list(h.frame_count);
    for (AnimeFrameEntry& f : list) {
        f.reserved = *in.read_u32();
        f.visible = *in.read_u32();
        f.x = *in.read_i32();
        f.y = *in.read_i32();
        f.alpha = *in.read_u32();
    }

    uint8_t length_bytes[4];
    if (!read_at(data_offset, length_bytes, 4))
        return fail_load(prefix + "picture block of part " + std::to_string(part) +
                         " lies outside the file");
    // The block starts with its own 4-byte length. Because read_at succeeded, data_offset + 4 is
    // at most file_size_, and the subtraction below cannot wrap.
    const uint32_t n = persist::load_u32(length_bytes);
    if (n > file_size_ - data_offset - 4)
        return fail_load(prefix + "picture block of part " + std::to_string(part) +
                         " runs past the end of the file");
    record = {{l, t, r, b}, data_offset, n, std::move(list)};
    return true;
}

bool AnimeArchive::load_part(int entry, int part, Picture& picture,
                             std::vector<AnimeFrameEntry>& frames) {
    AnimePartRecord record;
    if (!read_part_record(entry, part, record)) return false;
    // block_length was bounded by the file's remaining bytes, so this allocation is bounded too.
    std::vector<uint8_t> block(record.block_length);
    if (!read_at(record.block_offset + 4, block.data(), record.block_length))
        return fail_load(load_error_prefix(entry) + "picture block cannot be read");

    const PixelRect& rect = record.rect;
    // The decoder is given the byte count that a width by height picture of 32-bit pixels needs: a
    // 10 by 4 rectangle gives 160 bytes.
    const uint64_t expected =
        static_cast<uint64_t>(rect.width()) * static_cast<uint64_t>(rect.height()) * 4;
    std::vector<uint32_t> pixels;
    std::string error;
    if (!decode_picture_block(block, expected, pixels, error)) return fail_load(error);
    const AnimeHeader& h = entries_[static_cast<size_t>(entry)];
    // The header's word0 and word1 go to the picture along with the rectangle and pixels. The
    // frames are handed over only after the picture has taken its pixels, so a failure leaves the
    // caller's frame list untouched.
    if (!picture.assign(rect, h.word0, h.word1, std::move(pixels)))
        return fail_load(compression::kUnspecified);
    frames = std::move(record.frames);
    return true;
}

}  // namespace lv::graphics
