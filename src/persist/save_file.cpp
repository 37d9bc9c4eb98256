/*
 * Encodes and decodes save files through a single field walk, sync_save, which is templated on the
 * serializer so that the writer and the reader visit the same fields in the same order. Writing
 * runs the walk into a ByteWriter and keeps the first refusal the writer records; check_save_data
 * runs the same encode only to get that refusal. Reading first checks the file's size, then reads
 * the whole file and runs the walk with a SaveReader, so a SaveData is returned only when every
 * field parsed. read_save_comment runs just the front of the walk over the first bytes of the
 * file.
 */
#include "persist/save_file.h"

#include <algorithm>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/file_contents.h"
#include "persist/file_handle.h"
#include "persist/file_identity.h"
#include "persist/path_case.h"
#include "persist/save_serializer.h"

namespace lv::persist {

namespace {

// The title, the version and the comment: all the slot list reads.
template <typename S, typename Text>
void sync_front(S& s, Text& comment) {
    s.sync_identity(kTitleField, "セーブデータではありません");
    s.sync_identity(kSaveFileVersionField, "セーブデータの版が違います");
    s.sync_fixed_text(comment, kCommentField, Stored::plain, "コメント");
    s.check(comment.size() <= kMaxComment, "コメントが長すぎます");
}

template <typename S, typename Position>
void sync_position(S& s, Position& p, std::string_view field) {
    s.sync_i32(p.label, field);
    s.sync_i32(p.offset, field);
}

// The whole file in order. `Data` is const SaveData for the writer, SaveData for the reader.
template <typename S, typename Data>
void sync_save(S& s, Data& d) {
    sync_front(s, d.comment);
    s.sync_reserved(kReservedField, "予備領域");
    s.sync_u8(d.mode_id, "モード番号");
    s.sync_flag(d.force_voice, "ボイス指定");
    for (auto& f : d.normal_flags) s.sync_i32(f, "フラグ");
    s.sync_bytes(d.map_flags.data(), d.map_flags.size(), "マップフラグ");
    // The 4 is the fewest bytes one entry takes (one i32), so a count larger than the rest of the
    // file could hold is refused before the vector is sized.
    s.sync_count(d.value_stack, kMaxSaveStackDepth, 4, "値スタック");
    for (auto& v : d.value_stack) s.sync_i32(v, "値スタック");
    // Eight bytes per entry: the label and the offset of one position.
    s.sync_count(d.call_stack, kMaxSaveStackDepth, 8, "呼び出しスタック");
    for (auto& p : d.call_stack) sync_position(s, p, "呼び出しスタック");
    // A fixed array of kSaveMapDestinationCount entries, so the file holds no count for it.
    for (auto& m : d.map_destinations) {
        s.sync_text(m.name, kMaxSaveText, "マップの行き先");
        s.sync_i32(m.label, "マップの行き先");
    }
    // Each choice takes at least its length and its number.
    s.sync_count(d.choice_list, kMaxSaveChoices, 8, "選択肢");
    for (auto& c : d.choice_list) {
        s.sync_text(c.text, kMaxSaveText, "選択肢");
        s.sync_u32_low(c.number, "選択肢");
    }
    s.sync_i32(d.font_slot, "フォント");
    s.sync_text(d.speaker_name, kMaxSaveText, "話者名");
    s.sync_text(d.message_text, kMaxSaveText, "メッセージ");
    sync_position(s, d.script_position, "スクリプト位置");
    s.sync_u32_low(d.last_opcode, "スクリプト位置");
    sync_picture_block(s, d.picture);
    s.sync_i32(d.music, "音楽");
    s.sync_i32(d.voice, "ボイス");
}

// The bytes of `d` and, when they could not be read back, why.
std::vector<uint8_t> write_save(const SaveData& d, std::string* refusal) {
    ByteWriter out;
    // One allocation for a save of the usual size.
    out.reserve(16 * 1024);
    SaveWriter s(out);
    sync_save(s, d);
    if (refusal) *refusal = s.error();
    return out.take();
}

}  // namespace

std::string save_file_name(int slot) {
    // No dot before "dat": slot 5 gives "SAVE5dat"; a negative slot gives "SAVE-5dat", which
    // is_save_file_name rejects.
    return "SAVE" + std::to_string(slot) + "dat";
}

bool is_save_file_name(std::string_view name) {
    // Eight is "SAVE", one digit and "dat", so the digit run checked below is never empty.
    if (name.size() < 8 || !same_name_ignoring_case(name.substr(0, 4), "SAVE") ||
        !same_name_ignoring_case(name.substr(name.size() - 3), "dat"))
        return false;
    // For "SAVEQdat" the run is "Q", which is not a digit, so the quick slot is never taken for a
    // numbered slot.
    const std::string_view digits = name.substr(4, name.size() - 7);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<uint8_t> encode_save(const SaveData& d) {
    return write_save(d, nullptr);
}

std::optional<std::string> check_save_data(const SaveData& d) {
    std::string refusal;
    // The encoded bytes are discarded; only the refusal matters here.
    write_save(d, &refusal);
    if (refusal.empty()) return std::nullopt;
    return refusal;
}

SaveReadResult parse_save(std::span<const uint8_t> file) {
    ByteReader in(file);
    SaveReader s(in);
    // Built in place so the reader can fill it field by field, then moved out only on success.
    auto d = std::make_optional<SaveData>();
    sync_save(s, *d);
    if (!s.ok()) return {std::nullopt, s.error()};
    return {std::move(d), {}};
}

bool write_save_file(const std::string& path, const SaveData& data) {
    std::string refusal;
    const std::vector<uint8_t> bytes = write_save(data, &refusal);
    // The && stops at a refusal, so the file on disk is not touched when the data could not be
    // read back.
    return refusal.empty() && replace_file_contents(path, bytes);
}

SaveReadResult read_save_file(const std::string& path) {
    constexpr const char* kCannotOpen = "ファイルを開けません";
    constexpr const char* kTooLarge = "ファイルが大きすぎます";
    {
        // The size first, so a huge file is refused without reading it.
        FileHandle probe;
        probe.open_read(path);
        if (!probe.is_open()) return {std::nullopt, kCannotOpen};
        int32_t high = 0;
        // The end offset is the size; the high 32 bits come back through `high` and are combined
        // with `low` on the next line.
        const uint32_t low = probe.seek(0, &high, FILE_END);
        const uint64_t size = uint64_t{static_cast<uint32_t>(high)} << 32 | low;
        if (low == FileHandle::kInvalidPosition || size > kMaxSaveFileBytes)
            return {std::nullopt, kTooLarge};
    }
    // One byte over the limit is asked for, so a file that grew after the size check still comes
    // back too large and is refused.
    const auto bytes = read_file_contents(path, kMaxSaveFileBytes + 1);
    if (!bytes) return {std::nullopt, kCannotOpen};
    if (bytes->size() > kMaxSaveFileBytes) return {std::nullopt, kTooLarge};
    return parse_save(*bytes);
}

std::optional<std::string> read_save_comment(const std::string& path) {
    // Two identity fields, title and version, followed by the comment field: exactly what
    // sync_front reads.
    constexpr size_t kFront = 2 * kIdentityFieldSize + kCommentField;
    const auto bytes = read_file_contents(path, kFront);
    if (!bytes) return std::nullopt;
    ByteReader in(*bytes);
    SaveReader s(in);
    std::string comment;
    sync_front(s, comment);
    // A file shorter than the front fails as truncated and gives no comment.
    if (!s.ok()) return std::nullopt;
    return comment;
}

}  // namespace lv::persist
