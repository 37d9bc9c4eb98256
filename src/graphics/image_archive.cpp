/*
 * Reads an image archive whose table holds, per entry, two words, a rect, a name, a part name and
 * a block offset. open() reads the whole table through a buffered sequential reader, bounding
 * counts and name lengths by the file's size, then checks that block offsets ascend and keeps the
 * file open. Each block runs from its offset to the next entry's offset or the file's end, so
 * load() reads that span and decodes it to width x height x 4 bytes for the Picture. Load failures
 * go to error_text and the optional reporter.
 */
#include "graphics/image_archive.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "graphics/interface_names.h"
#include "graphics/picture.h"
#include "graphics/picture_block.h"
#include "persist/byte_reader.h"
#include "persist/compression.h"

namespace lv::graphics {

static_assert(std::endian::native == std::endian::little,
              "decoded pixel bytes are taken as little-endian 32-bit words");

namespace {

// Longest name or part name accepted in a table; real names are a few dozen bytes.
constexpr uint32_t kMaxNameLength = 4096;
// Smallest entry header: two words, rect, two lengths and an offset.
constexpr uint32_t kMinHeaderBytes = 36;
// Ten magic bytes plus the entry count word.
constexpr uint32_t kPreambleBytes = 14;

// Sequential reading of the table through a buffer, never past the file's size.
class TableReader {
  public:
    // The reader never seeks: it takes the file to be positioned at start, as it is right after
    // open_read when start is 0.
    TableReader(persist::FileHandle& file, uint32_t file_size, uint32_t start)
        : file_(file), remaining_in_file_(file_size - start), pos_(start) {}

    // Copies count bytes across as many refills as needed; false when the file runs out first,
    // with out partly filled.
    bool read(void* out, uint32_t count) {
        auto* dst = static_cast<uint8_t*>(out);
        while (count > 0) {
            if (head_ == buffer_.size()) {
                if (!refill()) return false;
            }
            const uint32_t n =
                std::min<uint32_t>(count, static_cast<uint32_t>(buffer_.size() - head_));
            std::memcpy(dst, buffer_.data() + head_, n);
            head_ += n;
            dst += n;
            count -= n;
            pos_ += n;
        }
        return true;
    }
    bool read_u32(uint32_t& v) {
        uint8_t b[4];
        if (!read(b, 4)) return false;
        v = persist::load_u32(b);
        return true;
    }
    // The length is checked against the bytes left before resizing, so a stored length larger than
    // the file allocates nothing; each stored byte is complemented and restored with bitwise NOT.
    bool read_inverted(std::string& text, uint32_t length) {
        if (length > remaining()) return false;
        text.resize(length);
        if (!read(text.data(), length)) return false;
        for (char& c : text) c = static_cast<char>(~static_cast<uint8_t>(c));
        return true;
    }
    // Bytes of the file not yet consumed.
    uint32_t remaining() const {
        // File bytes not yet buffered plus buffered bytes not yet copied out.
        return remaining_in_file_ + static_cast<uint32_t>(buffer_.size() - head_);
    }
    uint32_t position() const { return pos_; }

  private:
    // Reads at most 64 KiB at a time; false at end of file or when the read returns nothing.
    bool refill() {
        const uint32_t want = std::min<uint32_t>(remaining_in_file_, 64 * 1024);
        if (want == 0) return false;
        buffer_.resize(want);
        const uint32_t got = file_.read(buffer_.data(), want);
        buffer_.resize(got);
        head_ = 0;
        remaining_in_file_ -= want;
        return got != 0;
    }

    persist::FileHandle& file_;
    uint32_t remaining_in_file_;
    uint32_t pos_;
    std::vector<uint8_t> buffer_;
    size_t head_ = 0;
};

// Coordinates within plus or minus kMaxCoordinate keep width and height from overflowing int; a
// 4096 x 4096 rect needs exactly 64 MiB and passes, while 4097 rows fail.
bool valid_rect(const PixelRect& r) {
    auto in_range = [](int v) {
        return v >= -ImageArchive::kMaxCoordinate && v <= ImageArchive::kMaxCoordinate;
    };
    return in_range(r.left) && in_range(r.top) && in_range(r.right) && in_range(r.bottom) &&
           r.right >= r.left && r.bottom >= r.top &&
           static_cast<uint64_t>(r.width()) * static_cast<uint64_t>(r.height()) * 4 <=
               ImageArchive::kMaxPictureBytes;
}

}  // namespace

// Leaves no entries and the file closed, with the reason in error_.
bool ImageArchive::fail_open(std::string why) {
    entries_.clear();
    file_.close();
    file_size_ = 0;
    error_ = std::move(why);
    return false;
}

void ImageArchive::close() {
    entries_.clear();
    file_.close();
    file_size_ = 0;
    magic_.clear();
}

bool ImageArchive::open(const std::string& path) {
    // Clears the previous archive first, so a failed open never leaves old entries behind.
    close();
    error_.clear();
    const uint32_t size = file_.open_read(path);
    if (size == persist::FileHandle::kInvalidSize) return fail_open("cannot open " + path);
    if (size < kPreambleBytes) return fail_open("image archive too short");
    file_size_ = size;

    TableReader in(file_, size, 0);
    magic_.resize(10);
    uint32_t count = 0;
    if (!in.read(magic_.data(), 10) || !in.read_u32(count))
        return fail_open("image archive too short");
    if (count == 0) return fail_open("image archive holds no entries");
    // Each entry needs at least 36 bytes, so a 1014-byte file admits at most (1014 - 14) / 36 = 27
    // entries; a forged count cannot size the vector below beyond that.
    if (count > (size - kPreambleBytes) / kMinHeaderBytes)
        return fail_open("entry count " + std::to_string(count) + " does not fit the file");

    std::vector<ImageEntry> entries(count);
    for (uint32_t i = 0; i < count; ++i) {
        ImageEntry& e = entries[i];
        uint32_t v[6];
        for (uint32_t& x : v)
            if (!in.read_u32(x)) return fail_open("entry table cut short");
        e.word0 = v[0];
        e.word1 = v[1];
        e.rect = {static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3]),
                  static_cast<int32_t>(v[4]), static_cast<int32_t>(v[5])};
        uint32_t length = 0;
        // Short-circuits: a length over kMaxNameLength fails before any name bytes are read.
        if (!in.read_u32(length) || length > kMaxNameLength || !in.read_inverted(e.name, length))
            return fail_open("entry " + std::to_string(i) + ": bad name length");
        if (!in.read_u32(length) || length > kMaxNameLength ||
            !in.read_inverted(e.part_name, length))
            return fail_open("entry " + std::to_string(i) + ": bad part name length");
        if (!in.read_u32(e.data_offset)) return fail_open("entry table cut short");
    }
    // Blocks follow the table in ascending order: each one's extent is the distance to
    // the next offset, so an offset out of order or beyond the file would make no sense.
    uint32_t previous = in.position();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = entries[i].data_offset;
        // An offset equal to the file size is accepted and gives that entry an empty block.
        if (offset < previous || offset > size)
            return fail_open("entry " + std::to_string(i) + ": data offset " +
                             std::to_string(offset) + " out of order or beyond the file");
        previous = offset;
    }
    entries_ = std::move(entries);
    return true;
}

bool ImageArchive::fail_load(std::string text) {
    error_ = std::move(text);
    if (reporter_) reporter_(error_);
    return false;
}

// Because open checked that offsets ascend and stay within the file, end - begin never wraps.
// False for an index out of range, a failed seek or a short read.
bool ImageArchive::read_block(uint32_t index, std::vector<uint8_t>& block) {
    if (index >= entry_count()) return false;
    const uint32_t begin = entries_[index].data_offset;
    const uint32_t end = index + 1 < entry_count() ? entries_[index + 1].data_offset : file_size_;
    const uint32_t extent = end - begin;
    block.assign(extent, 0);
    if (file_.seek(static_cast<int32_t>(begin), nullptr, persist::FILE_BEGIN) != begin)
        return false;
    return file_.read(block.data(), extent) == extent;
}

// An index out of range returns false without setting error_text or calling the reporter; a bad
// rect or unreadable block reports the unspecified text, a decode failure the decoder's own text.
bool ImageArchive::load(uint32_t index, Picture& picture) {
    error_.clear();
    if (index >= entry_count()) return false;
    const ImageEntry& e = entries_[index];
    std::vector<uint8_t> block;
    if (!valid_rect(e.rect) || !read_block(index, block))
        return fail_load(compression::kUnspecified);
    const uint64_t expected = static_cast<uint64_t>(e.rect.width()) * e.rect.height() * 4;
    std::vector<uint32_t> pixels;
    std::string error;
    if (!decode_picture_block(block, expected, pixels, error)) return fail_load(error);
    return picture.assign(e.rect, e.word0, e.word1, std::move(pixels));
}

// Returns the first entry whose stored name is name plus exactly four bytes, so "bg01" matches an
// eight-byte name beginning "bg01". With no part, or a stored part name beginning with
// names::kNoName, the name alone decides.
int ImageArchive::find(std::string_view name, std::optional<std::string_view> part) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const ImageEntry& e = entries_[i];
        // Stored names carry a four-character suffix that callers leave off.
        if (e.name.size() != name.size() + 4 || e.name.compare(0, name.size(), name) != 0) continue;
        if (!part || std::string_view(e.part_name).starts_with(names::kNoName) ||
            e.part_name == *part)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns -1 both when nothing matches and when loading fails; only the second sets error_text.
int ImageArchive::find_and_load(std::string_view name, std::optional<std::string_view> part,
                                Picture& picture) {
    error_.clear();
    const int index = find(name, part);
    if (index < 0) return -1;
    return load(static_cast<uint32_t>(index), picture) ? index : -1;
}

}  // namespace lv::graphics
