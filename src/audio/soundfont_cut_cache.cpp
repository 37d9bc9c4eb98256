/*
 * Makes, writes, reads and checks the cache file that keeps a SoundFont's cut. soundfont_cut_key
 * describes the bank by its absolute path, size, change time in nanoseconds, a CRC-32 of its first
 * bytes and the program list. soundfont_cut_path names the file from the path and programs alone.
 * encode_soundfont_cut lays out the fields and appends a CRC-32. decode_soundfont_cut checks the
 * magic, the checksum, the key, the exact length and that the parts fit the SoundFont now on disk
 * before it hands out the cut. Every failure comes back as false or nullopt.
 */
#include "audio/soundfont_cut_cache.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/file_contents.h"

namespace lv::audio {

namespace {

constexpr char kMagic[] = "LVSFCUT1";
constexpr size_t kMagicSize = 8;
// The key hashes only this many leading bytes (64 KiB), so a change further into the bank shows in
// the key only through its size or change time.
constexpr size_t kHeaderHashBytes = 64 << 10;
// A cut holds the INFO list and the preset data: far below this even for the largest
// General MIDI banks; anything bigger is not a file this wrote.
constexpr size_t kMaxCutFile = 64u << 20;

// zlib's crc32 takes a uInt length, so a longer span is fed in pieces. The running value carries
// across them, which gives the same CRC as a single call.
uint32_t crc(std::span<const uint8_t> bytes) {
    uLong c = crc32(0L, Z_NULL, 0);
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min<size_t>(bytes.size() - at, UINT_MAX);
        c = crc32(c, bytes.data() + at, static_cast<uInt>(n));
        at += n;
    }
    return static_cast<uint32_t>(c);
}

// Always eight lowercase digits, e.g. 0x1a2b gives "00001a2b", so two results joined together give
// a name part of fixed length.
std::string hex(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// std::set iterates in ascending order, so the same programs always give the same text, e.g.
// {48,0,5} gives "0,5,48".
std::string program_list(const std::set<int>& programs) {
    std::string s;
    for (int p : programs) s += (s.empty() ? "" : ",") + std::to_string(p);
    return s;
}

// When the path cannot be made absolute, it is used as given. lexically_normal drops "." and ".."
// parts, so two spellings of one path give one key and one file name.
std::string absolute(const std::string& path) {
    std::error_code ec;
    const auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// Reads a u32 length and then that many bytes. A length beyond what remains fails before resize,
// so a damaged length cannot allocate more than the input holds.
bool read_block(persist::ByteReader& r, std::vector<uint8_t>& out) {
    const auto n = r.read_u32();
    if (!n || *n > r.remaining()) return false;
    out.resize(*n);
    return r.read_bytes(out.data(), *n);
}

// The low word comes first, as put_u64 writes it: lo=1, hi=2 gives 0x200000001.
bool read_u64(persist::ByteReader& r, uint64_t& v) {
    const auto lo = r.read_u32(), hi = r.read_u32();
    if (!lo || !hi) return false;
    v = uint64_t{*hi} << 32 | *lo;
    return true;
}

void put_u64(persist::ByteWriter& w, uint64_t v) {
    w.put_u32(static_cast<uint32_t>(v));
    w.put_u32(static_cast<uint32_t>(v >> 32));
}

// The parts of a cut fit together and into the SoundFont of `size` bytes: the head is a
// SoundFont's RIFF header ending in the sample list's header, the tail a preset data list.
bool fits(const SoundFontSubset& s, uint64_t size) {
    const auto& h = s.head;
    const auto& t = s.tail;
    if (h.size() < 12 + 8 + 4 || t.size() < 12 || std::memcmp(h.data(), "RIFF", 4) != 0 ||
        std::memcmp(h.data() + 8, "sfbk", 4) != 0 || std::memcmp(t.data(), "LIST", 4) != 0 ||
        std::memcmp(t.data() + 8, "pdta", 4) != 0 ||
        std::memcmp(h.data() + h.size() - 8, "LIST", 4) != 0)
        return false;
    // This is the size field of the sample LIST that ends the head. Padded to even (1001 becomes
    // 1002), it must equal samples_size. The sample range is checked by subtraction so the sum
    // cannot overflow, and each RIFF size must equal its length minus 8.
    const uint32_t sdta = persist::load_u32(h.data() + h.size() - 4);
    return s.samples_size == sdta + (sdta & 1) && s.samples_offset <= size &&
           s.samples_size <= size - s.samples_offset &&
           persist::load_u32(h.data() + 4) == s.size() - 8 &&
           persist::load_u32(t.data() + 4) == t.size() - 8;
}

}  // namespace

std::optional<std::string> soundfont_cut_key(const std::string& soundfont,
                                             const std::set<int>& programs) {
    struct stat st {};
    if (::stat(soundfont.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto head = persist::read_file_contents(soundfont, kHeaderHashBytes);
    if (!head) return std::nullopt;
    // Seconds are scaled to nanoseconds, so two writes within one second still differ where the
    // file system records fractions.
    const int64_t mtime_ns = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    return "soundfont=" + absolute(soundfont) + "\nsize=" + std::to_string(st.st_size) +
           "\nmtime=" + std::to_string(mtime_ns) + "\nhead=" + hex(crc(*head)) +
           "\nprograms=" + program_list(programs) + "\n";
}

std::string soundfont_cut_path(const std::string& folder, const std::string& soundfont,
                               const std::set<int>& programs) {
    const std::string name = absolute(soundfont) + "\n" + program_list(programs);
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const std::span<const uint8_t> s(bytes, name.size());
    // Two checksums, one over the name reversed, make a clash between two banks unlikely;
    // a clash would only cost a cut made again (the key inside tells them apart).
    std::vector<uint8_t> reversed(s.rbegin(), s.rend());
    // Two eight-digit CRCs give a 16-digit name. The name depends only on the path and programs;
    // the key stored inside tells a changed bank apart.
    return folder + "/soundfont-cut-" + hex(crc(s)) + hex(crc(reversed)) + ".bin";
}

std::vector<uint8_t> encode_soundfont_cut(const SoundFontSubset& cut, const std::string& key) {
    persist::ByteWriter w;
    w.put_bytes(kMagic, kMagicSize);
    w.put_u32(static_cast<uint32_t>(key.size()));
    w.put_bytes(key.data(), key.size());
    put_u64(w, cut.samples_offset);
    put_u64(w, cut.samples_size);
    for (size_t n :
         {cut.presets_kept, cut.presets_total, cut.instruments_kept, cut.instruments_total})
        w.put_u32(static_cast<uint32_t>(n));
    w.put_u32(static_cast<uint32_t>(cut.head.size()));
    w.put_bytes(cut.head.data(), cut.head.size());
    w.put_u32(static_cast<uint32_t>(cut.tail.size()));
    w.put_bytes(cut.tail.data(), cut.tail.size());
    std::vector<uint8_t> bytes = w.bytes();
    // The checksum covers everything from the magic through the tail, and decode recomputes it
    // over all but the last four bytes.
    const uint32_t sum = crc(bytes);
    bytes.resize(bytes.size() + 4);
    persist::store_u32(bytes.data() + bytes.size() - 4, sum);
    return bytes;
}

bool decode_soundfont_cut(std::span<const uint8_t> bytes, const std::string& key,
                          const std::string& soundfont, SoundFontSubset& out) {
    // The minimum size is the magic plus the checksum. Both are checked before any field is
    // parsed.
    if (bytes.size() < kMagicSize + 4 || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0 ||
        crc(bytes.first(bytes.size() - 4)) != persist::load_u32(bytes.data() + bytes.size() - 4))
        return false;
    persist::ByteReader r(bytes.first(bytes.size() - 4));
    r.skip(kMagicSize);
    std::vector<uint8_t> stored_key;
    if (!read_block(r, stored_key) || std::string(stored_key.begin(), stored_key.end()) != key)
        return false;
    SoundFontSubset s;
    s.path = soundfont;
    if (!read_u64(r, s.samples_offset) || !read_u64(r, s.samples_size)) return false;
    for (size_t* n :
         {&s.presets_kept, &s.presets_total, &s.instruments_kept, &s.instruments_total}) {
        const auto v = r.read_u32();
        if (!v) return false;
        *n = *v;
    }
    // Trailing bytes are refused, so a file is accepted only when its layout is exact.
    if (!read_block(r, s.head) || !read_block(r, s.tail) || r.remaining() != 0) return false;
    struct stat st {};
    // The SoundFont's current size is used, so a cut whose sample range no longer fits a shrunken
    // bank is refused.
    if (::stat(soundfont.c_str(), &st) != 0 || !fits(s, static_cast<uint64_t>(st.st_size)))
        return false;
    out = std::move(s);
    return true;
}

bool load_soundfont_cut(const std::string& file, const std::string& key,
                        const std::string& soundfont, SoundFontSubset& out) {
    // One byte past the limit is read, so a file that is too big shows as oversized rather than
    // being cut short and parsed.
    const auto bytes = persist::read_file_contents(file, kMaxCutFile + 1);
    return bytes && bytes->size() <= kMaxCutFile &&
           decode_soundfont_cut(*bytes, key, soundfont, out);
}

bool store_soundfont_cut(const std::string& file, const std::string& key,
                         const SoundFontSubset& cut) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec) return false;
    // A file that ends up damaged is refused at decode by its checksum, so a failed write costs
    // only a new cut on the next start.
    return persist::replace_file_contents_unsynced(file, encode_soundfont_cut(cut, key));
}

}  // namespace lv::audio
