/*
 * Builds a smaller SoundFont from an existing one, and separately collects the programs that MIDI
 * data selects. make_soundfont_subset walks the RIFF chunks with read_at and list_chunks and loads
 * the nine preset data tables as Table records. It keeps presets by program number and the
 * instruments their zones name, renumbering those instruments in ascending old order. copy_zones,
 * close_tables and put_header rebuild the header, bag, generator and modulator tables into
 * ByteWriters, which put_chunk wraps into a new pdta list. The result is a head, a span of the
 * original sample data and a tail, joined in that order, while midi_programs_used only scans
 * standard MIDI file bytes for program changes.
 */
#include "audio/soundfont_subset.h"

#include <cstring>
#include <fstream>
#include <map>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"

namespace lv::audio {

namespace {

using persist::load_u16;
using persist::load_u32;

constexpr uint16_t kInstrumentGen = 41;  // a preset zone's instrument
constexpr size_t kPresetSize = 38, kBagSize = 4, kModSize = 10, kGenSize = 4, kInstSize = 22;
// put_header copies either kind of header into a kPresetSize buffer, so instrument headers must
// not be longer.
static_assert(kInstSize <= kPresetSize);

// Reads n bytes at absolute offset `at` into out, resized to n. clear() comes first because an
// earlier failed or short read leaves the fail bits set, and seekg and read would then do nothing.
// A zero-length read succeeds without touching the file.
bool read_at(std::ifstream& in, uint64_t at, size_t n, std::vector<uint8_t>& out) {
    out.resize(n);
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    return n == 0 || static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()),
                                               static_cast<std::streamsize>(n)));
}

// The fifth, zero byte of id makes the four-character id a C string, so it can go to strcmp and
// serve as a std::map key; size is the declared body size without padding.
struct Chunk {
    char id[5] = {};
    uint64_t body = 0;  // offset of the body in the file
    uint32_t size = 0;
};

// The chunks of a list body [begin, end); false when one runs past the end.
bool list_chunks(std::ifstream& in, uint64_t begin, uint64_t end, std::vector<Chunk>& out) {
    std::vector<uint8_t> h;
    // Stops once fewer than 8 bytes, a chunk header, remain, so trailing bytes are ignored rather
    // than reported.
    for (uint64_t at = begin; at + 8 <= end;) {
        if (!read_at(in, at, 8, h)) return false;
        Chunk c;
        std::memcpy(c.id, h.data(), 4);
        c.size = load_u32(h.data() + 4);
        c.body = at + 8;
        // A body reaching past the enclosing range fails the whole list.
        if (c.body + c.size > end) return false;
        out.push_back(c);
        // An odd-sized body is followed by one pad byte: a chunk at 12 with size 5 has its body at
        // 20 and the next header at 26.
        at = c.body + c.size + (c.size & 1);
    }
    return true;
}

// One record table of the preset data: its bytes and record count (the terminal
// record included).
struct Table {
    std::vector<uint8_t> bytes;
    size_t size = 0;  // record size
    // Counts records with the terminal one included; a zero record size gives 0 instead of
    // dividing by it.
    size_t count() const { return size ? bytes.size() / size : 0; }
    // No bounds check, so callers keep i below count().
    const uint8_t* at(size_t i) const { return bytes.data() + i * size; }
};

// Writes the id, the unpadded body size, the body and, for an odd size, one zero pad byte, which
// is the layout list_chunks reads.
void put_chunk(persist::ByteWriter& w, const char* id, const std::vector<uint8_t>& body) {
    w.put_bytes(reinterpret_cast<const uint8_t*>(id), 4);
    w.put_u32(static_cast<uint32_t>(body.size()));
    w.put_bytes(body.data(), body.size());
    if (body.size() & 1) w.put_u8(0);
}

// Copies zones [first, last) of a bag table with their generators and modulators into
// the new tables, changing the amount of generator `index_gen` through `remap` (not when
// `remap` is null). Indexes past a table's end are faults of the file.
bool copy_zones(const Table& bags, const Table& gens, const Table& mods, size_t first, size_t last,
                uint16_t index_gen, const std::map<uint16_t, uint16_t>* remap,
                persist::ByteWriter& new_bags, persist::ByteWriter& new_gens,
                persist::ByteWriter& new_mods, size_t& gen_count, size_t& mod_count) {
    // Bag `last` is read as the end marker of zone last-1, so it must exist; first equal to last
    // copies nothing and succeeds.
    if (last >= bags.count() || first > last) return false;
    for (size_t b = first; b < last; ++b) {
        // A zone's generators run from its own bag's index to the next bag's; the second u16 of
        // each bag gives the modulator range the same way.
        const size_t g0 = load_u16(bags.at(b)), g1 = load_u16(bags.at(b + 1));
        const size_t m0 = load_u16(bags.at(b) + 2), m1 = load_u16(bags.at(b + 1) + 2);
        if (g0 > g1 || g1 > gens.count() || m0 > m1 || m1 > mods.count()) return false;
        // The new bag points at where this zone's records start in the new tables, which is the
        // running count before they are appended.
        new_bags.put_u16(static_cast<uint16_t>(gen_count));
        new_bags.put_u16(static_cast<uint16_t>(mod_count));
        for (size_t g = g0; g < g1; ++g) {
            uint8_t rec[kGenSize];
            std::memcpy(rec, gens.at(g), kGenSize);
            // The instrument generator's amount is rewritten to its new instrument index; an index
            // with no entry in remap fails the copy.
            if (remap && load_u16(rec) == index_gen) {
                const auto it = remap->find(load_u16(rec + 2));
                if (it == remap->end()) return false;
                persist::store_u16(rec + 2, it->second);
            }
            new_gens.put_bytes(rec, kGenSize);
        }
        // Modulators are copied byte for byte.
        new_mods.put_bytes(mods.at(m0), (m1 - m0) * kModSize);
        // Example: a zone with g0 = 10 and g1 = 13 appends three generators and raises gen_count
        // by 3, so the next bag starts 3 further on.
        gen_count += g1 - g0;
        mod_count += m1 - m0;
    }
    // Bag entries hold u16 counts, so a table that grows past 0xFFFF records makes the copy fail.
    return gen_count <= 0xFFFF && mod_count <= 0xFFFF;
}

// The terminal records that close a bag, generator and modulator table.
void close_tables(const Table& gens, const Table& mods, size_t gen_count, size_t mod_count,
                  persist::ByteWriter& new_bags, persist::ByteWriter& new_gens,
                  persist::ByteWriter& new_mods) {
    // The terminal bag closes the last zone by pointing at the total counts.
    new_bags.put_u16(static_cast<uint16_t>(gen_count));
    new_bags.put_u16(static_cast<uint16_t>(mod_count));
    // The terminal generator and modulator records are the originals' last records; each table has
    // at least one record, since the loader rejects smaller chunks.
    new_gens.put_bytes(gens.at(gens.count() - 1), kGenSize);
    new_mods.put_bytes(mods.at(mods.count() - 1), kModSize);
}

// A preset or instrument header (`size` bytes) with its first-zone index, the u16 at
// `bag_field`, pointing at the next zone of the new bag table.
void put_header(persist::ByteWriter& out, const uint8_t* header, size_t size, size_t bag_field,
                const persist::ByteWriter& new_bags) {
    uint8_t rec[kPresetSize];  // the larger of the two
    std::memcpy(rec, header, size);
    // The zone index is the number of bags written so far, so this must run before the header's
    // zones are copied: with 8 bag bytes written it becomes 2. For the terminal header it points
    // at the terminal bag.
    persist::store_u16(rec + bag_field, static_cast<uint16_t>(new_bags.size() / kBagSize));
    out.put_bytes(rec, size);
}

}  // namespace

bool make_soundfont_subset(const std::string& path, const std::set<int>& programs,
                           SoundFontSubset& out, std::string& error) {
    out = {};
    out.path = path;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> h;
    // The 12-byte RIFF header must name the sfbk form; its u32 at offset 4 is the RIFF body size.
    if (!in || !read_at(in, 0, 12, h) || std::memcmp(h.data(), "RIFF", 4) != 0 ||
        std::memcmp(h.data() + 8, "sfbk", 4) != 0) {
        error = "not a SoundFont";
        return false;
    }
    in.seekg(0, std::ios::end);
    const uint64_t file_size = static_cast<uint64_t>(in.tellg());
    // The declared size plus the 8-byte header, clamped to the real file size, so an oversized
    // declaration only shortens the walk.
    const uint64_t riff_end = std::min<uint64_t>(file_size, 8 + uint64_t{load_u32(h.data() + 4)});
    std::vector<Chunk> lists;
    if (!list_chunks(in, 12, riff_end, lists)) {
        error = "a chunk runs past the end of the file";
        return false;
    }
    const Chunk *info = nullptr, *sdta = nullptr, *pdta = nullptr;
    for (const Chunk& c : lists) {
        // Only LIST chunks carry a four-byte list type at the start of their body; when a type
        // appears twice the later list wins.
        if (std::strcmp(c.id, "LIST") != 0 || c.size < 4) continue;
        if (!read_at(in, c.body, 4, h)) {
            error = "the file could not be read";
            return false;
        }
        // These pointers refer into `lists`, which is not changed afterwards, so they stay valid.
        if (std::memcmp(h.data(), "INFO", 4) == 0) info = &c;
        if (std::memcmp(h.data(), "sdta", 4) == 0) sdta = &c;
        if (std::memcmp(h.data(), "pdta", 4) == 0) pdta = &c;
    }
    if (!info || !sdta || !pdta) {
        error = "the INFO, sdta or pdta list is missing";
        return false;
    }
    std::vector<Chunk> parts;
    // The pdta body starts with its four-byte type, so its sub-chunks begin 4 bytes in.
    if (!list_chunks(in, pdta->body + 4, pdta->body + pdta->size, parts)) {
        error = "a preset data chunk runs past its list";
        return false;
    }
    std::map<std::string, Table> t;
    const std::map<std::string, size_t> sizes = {
        {"phdr", kPresetSize}, {"pbag", kBagSize},  {"pmod", kModSize},
        {"pgen", kGenSize},    {"inst", kInstSize}, {"ibag", kBagSize},
        {"imod", kModSize},    {"igen", kGenSize},  {"shdr", 46}};
    for (const Chunk& c : parts) {
        const auto s = sizes.find(c.id);
        // Unknown ids are skipped, and of a repeated id only the first chunk is used.
        if (s == sizes.end() || t.count(c.id)) continue;
        Table& table = t[c.id];
        table.size = s->second;
        // Each table must hold whole records and at least one, the terminal record that put_header
        // and close_tables later copy.
        if (c.size % s->second != 0 || c.size < s->second ||
            !read_at(in, c.body, c.size, table.bytes)) {
            error = std::string("the ") + c.id + " chunk is damaged";
            return false;
        }
    }
    // t only gains known ids, so all nine must have been found.
    if (t.size() != sizes.size()) {
        error = "a preset data chunk is missing";
        return false;
    }
    const Table &phdr = t["phdr"], &pbag = t["pbag"], &pmod = t["pmod"], &pgen = t["pgen"];
    const Table &inst = t["inst"], &ibag = t["ibag"], &imod = t["imod"], &igen = t["igen"];

    // The presets kept, and the instruments their zones name, in the file's order.
    std::vector<size_t> kept;
    std::set<uint16_t> used;
    // The last phdr record is the terminal one, so p stops before it and header p+1, which ends
    // p's zone range, always exists.
    for (size_t p = 0; p + 1 < phdr.count(); ++p) {
        // The u16 at offset 20 is taken as the program number and the u16 at 24 as the first zone
        // index.
        const int program = load_u16(phdr.at(p) + 20);
        // The synthesizer's fallbacks pick only program 0 (of the drum bank or of bank 0)
        // or the selected program in bank 0: the selected programs and program 0 cover
        // every preset that can sound, the drum kits included.
        if (program != 0 && !programs.count(program)) continue;
        kept.push_back(p);
        const size_t b0 = load_u16(phdr.at(p) + 24), b1 = load_u16(phdr.at(p + 1) + 24);
        // This pass only gathers instrument indexes, so it clamps to the table sizes instead of
        // failing; copy_zones checks the same ranges strictly.
        for (size_t b = b0; b < b1 && b + 1 < pbag.count(); ++b)
            for (size_t g = load_u16(pbag.at(b)); g < load_u16(pbag.at(b + 1)) && g < pgen.count();
                 ++g)
                if (load_u16(pgen.at(g)) == kInstrumentGen) used.insert(load_u16(pgen.at(g) + 2));
    }
    std::map<uint16_t, uint16_t> remap;
    // used is ordered, so new indexes follow the old order: used {3, 7, 12} gives 3 to 0, 7 to 1
    // and 12 to 2.
    for (uint16_t i : used) {
        // The terminal inst record cannot be named, and this also guarantees that inst.at(i + 1)
        // exists for the zone range read below.
        if (size_t{i} + 1 >= inst.count()) {
            error = "a preset names an instrument that does not exist";
            return false;
        }
        remap[i] = static_cast<uint16_t>(remap.size());
    }

    persist::ByteWriter new_phdr, new_pbag, new_pmod, new_pgen;
    // Running counts shared by all kept presets, so every bag indexes into the whole new generator
    // and modulator tables.
    size_t gens = 0, mods = 0;
    for (size_t p : kept) {
        put_header(new_phdr, phdr.at(p), kPresetSize, 24, new_pbag);
        if (!copy_zones(pbag, pgen, pmod, load_u16(phdr.at(p) + 24), load_u16(phdr.at(p + 1) + 24),
                        kInstrumentGen, &remap, new_pbag, new_pgen, new_pmod, gens, mods)) {
            error = "the preset zones are damaged";
            return false;
        }
    }
    // The original terminal preset header closes the table, its zone index set to the terminal
    // bag.
    put_header(new_phdr, phdr.at(phdr.count() - 1), kPresetSize, 24, new_pbag);
    close_tables(pgen, pmod, gens, mods, new_pbag, new_pgen, new_pmod);

    persist::ByteWriter new_inst, new_ibag, new_imod, new_igen;
    // The instrument tables count their own records from zero.
    gens = mods = 0;
    // remap iterates by ascending old index, the order in which new indexes were given, so
    // instrument n is written at position n as the rewritten preset generators expect.
    for (const auto& [old_index, new_index] : remap) {
        (void)new_index;
        put_header(new_inst, inst.at(old_index), kInstSize, 20, new_ibag);
        // A null remap leaves instrument generators unchanged, so their sample references still
        // match the shdr table copied as is.
        if (!copy_zones(ibag, igen, imod, load_u16(inst.at(old_index) + 20),
                        load_u16(inst.at(old_index + 1) + 20), 0, nullptr, new_ibag, new_igen,
                        new_imod, gens, mods)) {
            error = "the instrument zones are damaged";
            return false;
        }
    }
    put_header(new_inst, inst.at(inst.count() - 1), kInstSize, 20, new_ibag);
    close_tables(igen, imod, gens, mods, new_ibag, new_igen, new_imod);

    persist::ByteWriter pd;
    // The rebuilt pdta list body: its type, then the nine sub-chunks in this order, shdr
    // unchanged.
    pd.put_bytes(reinterpret_cast<const uint8_t*>("pdta"), 4);
    put_chunk(pd, "phdr", new_phdr.bytes());
    put_chunk(pd, "pbag", new_pbag.bytes());
    put_chunk(pd, "pmod", new_pmod.bytes());
    put_chunk(pd, "pgen", new_pgen.bytes());
    put_chunk(pd, "inst", new_inst.bytes());
    put_chunk(pd, "ibag", new_ibag.bytes());
    put_chunk(pd, "imod", new_imod.bytes());
    put_chunk(pd, "igen", new_igen.bytes());
    put_chunk(pd, "shdr", t["shdr"].bytes);
    persist::ByteWriter tail;
    // The tail is the complete pdta LIST chunk, header included.
    put_chunk(tail, "LIST", pd.bytes());

    std::vector<uint8_t> info_body;
    // info->body starts at the list type, so the copied body includes it and put_chunk rebuilds
    // the same INFO list.
    if (!read_at(in, info->body, info->size, info_body)) {
        error = "the file could not be read";
        return false;
    }
    persist::ByteWriter head;
    head.put_bytes(reinterpret_cast<const uint8_t*>("RIFF"), 4);
    head.put_u32(0);  // filled in below
    head.put_bytes(reinterpret_cast<const uint8_t*>("sfbk"), 4);
    put_chunk(head, "LIST", info_body);
    // Only the sdta LIST header is written; its body, type included, is read from the original
    // file at samples_offset, right after head.
    head.put_bytes(reinterpret_cast<const uint8_t*>("LIST"), 4);
    head.put_u32(sdta->size);
    out.head = head.bytes();
    out.samples_offset = sdta->body;
    // The sample span includes the pad byte of an odd-sized list, so the tail starts on the even
    // offset a chunk walk expects.
    out.samples_size = sdta->size + (sdta->size & 1);
    out.tail = tail.bytes();
    // The RIFF size is the whole subset less its 8-byte header; it is stored only after
    // samples_size and tail are set, since out.size() sums all three parts.
    persist::store_u32(out.head.data() + 4, static_cast<uint32_t>(out.size() - 8));
    // Totals exclude the terminal records.
    out.presets_total = phdr.count() - 1;
    out.presets_kept = kept.size();
    out.instruments_total = inst.count() - 1;
    out.instruments_kept = remap.size();
    return true;
}

// Walks the tracks as the sequencer plays them (the header taken as six bytes, chunks
// taken in order whatever their name, running status kept after every event, a track
// ending at its end-of-track event or where its data stops making sense), so that every
// program it can reach is found.
bool midi_programs_used(const std::vector<std::vector<uint8_t>>& files, std::set<int>& programs) {
    for (const std::vector<uint8_t>& d : files) {
        // Each file needs its 14-byte MThd header; the track count is the big-endian u16 at offset
        // 10. A bad header returns false at once, with programs of earlier files already added.
        if (d.size() < 14 || std::memcmp(d.data(), "MThd", 4) != 0) return false;
        const uint16_t count = persist::load_u16_be(&d[10]);
        size_t pos = 14;
        // Chunks are taken while a full 8-byte header remains, each length clamped to the bytes
        // left, so a truncated last track is scanned as far as it goes.
        for (uint16_t i = 0; i < count && d.size() - pos >= 8; ++i) {
            const size_t begin = pos + 8;
            const size_t end =
                begin + std::min<size_t>(persist::load_u32_be(&d[pos + 4]), d.size() - begin);
            pos = end;
            size_t at = begin;
            // Reads a variable-length number of up to four bytes, seven bits each, a set high bit
            // meaning more follow: 0x81 0x00 gives 128. False when a fourth byte still has the
            // high bit or the track ends first.
            auto number = [&](size_t& value) {
                value = 0;
                for (int k = 0; k < 4 && at < end; ++k) {
                    const uint8_t b = d[at++];
                    value = (value << 7) | (b & 0x7F);
                    if (!(b & 0x80)) return true;
                }
                return false;
            };
            uint8_t running = 0;
            size_t n = 0;
            if (!number(n)) continue;  // the first delta time
            while (at < end) {
                // A status byte is consumed; a data byte reuses the running status, and with none
                // set yet the track's scan stops.
                uint8_t status = d[at];
                if (status & 0x80)
                    ++at;
                else if (!((status = running) & 0x80))
                    break;
                const int kind = status & 0xF0;
                // Program change and channel pressure take one data byte; only the program
                // change's value, masked to 0..127, is recorded.
                if (kind == 0xC0 || kind == 0xD0) {
                    if (at >= end) break;
                    if (kind == 0xC0) programs.insert(d[at] & 0x7F);
                    ++at;
                } else if (kind < 0xF0) {
                    if (end - at < 2) break;
                    at += 2;
                } else if (status == 0xF0 || status == 0xFF) {
                    const uint8_t type = status == 0xFF && at < end ? d[at++] : 0;
                    if (!number(n) || n > end - at || type == 0x2F) break;
                    at += n;
                }
                running = status;
                // Every event is followed by the next event's delta time.
                if (!number(n)) break;
            }
        }
    }
    // True even when tracks stopped early, since only a bad file header makes a file unreadable.
    return true;
}

}  // namespace lv::audio
