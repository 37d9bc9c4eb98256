#include "persist/save_file.h"

#include <algorithm>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/file_contents.h"
#include "persist/file_handle.h"
#include "persist/file_identity.h"
#include "persist/path_case.h"
#include "persist/save_field_reader.h"

namespace lv::persist {

namespace {

void put_text(ByteWriter& out, const std::string& text) {
    out.put_u32(static_cast<uint32_t>(text.size()));
    out.put_inverted_text(text);
}

bool read_identity(SaveFieldReader& r, ByteReader& in) {
    if (!read_identity_field(in, kTitleField)) return r.fail("セーブデータではありません");
    if (!read_identity_field(in, kSaveFileVersionField))
        return r.fail("セーブデータの版が違います");
    return true;
}

// The text before the first zero byte of the field; a field without one gives its first
// kMaxComment bytes, as if the last byte were the terminator.
std::string comment_of(const std::array<char, kCommentField>& field) {
    const auto end = std::find(field.begin(), field.begin() + kMaxComment, '\0');
    return std::string(field.begin(), end);
}

bool read_position(SaveFieldReader& r, SavedPosition& p, std::string_view field) {
    return r.i32(p.label, field) && r.i32(p.offset, field);
}

bool read_stacks(SaveFieldReader& r, SaveData& d) {
    size_t n = 0;
    if (!r.count(n, kMaxSaveStackDepth, 4, "値スタック")) return false;
    d.value_stack.resize(n);
    for (int32_t& v : d.value_stack) r.i32(v, "値スタック");
    if (!r.count(n, kMaxSaveStackDepth, 8, "呼び出しスタック")) return false;
    d.call_stack.resize(n);
    for (SavedPosition& p : d.call_stack) read_position(r, p, "呼び出しスタック");
    return r.ok();
}

bool read_choices(SaveFieldReader& r, SaveData& d) {
    size_t n = 0;
    // Each choice takes at least its length and its number.
    if (!r.count(n, kMaxSaveChoices, 8, "選択肢")) return false;
    d.choice_list.resize(n);
    for (SavedChoice& c : d.choice_list) {
        uint32_t number = 0;
        if (!r.text(c.text, kMaxSaveText, "選択肢") || !r.u32(number, "選択肢")) return false;
        c.number = static_cast<uint16_t>(number);
    }
    return true;
}

}  // namespace

std::string save_file_name(int slot) {
    return "SAVE" + std::to_string(slot) + "dat";
}

bool is_save_file_name(std::string_view name) {
    if (name.size() < 8 || !same_name_ignoring_case(name.substr(0, 4), "SAVE") ||
        !same_name_ignoring_case(name.substr(name.size() - 3), "dat"))
        return false;
    const std::string_view digits = name.substr(4, name.size() - 7);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<uint8_t> encode_save(const SaveData& d) {
    ByteWriter out;
    // One allocation: the fixed part, the lists and the texts.
    size_t texts = d.speaker_name.size() + d.message_text.size() + d.picture.dates[0].size() +
                   d.picture.dates[1].size();
    for (const SavedMapDestination& m : d.map_destinations) texts += m.name.size();
    for (const SavedChoice& c : d.choice_list) texts += 8 + c.text.size();
    out.reserve(11000 + 4 * d.value_stack.size() + 8 * d.call_stack.size() + texts);
    put_identity_field(out, kTitleField);
    put_identity_field(out, kSaveFileVersionField);
    std::array<uint8_t, kCommentField> comment{};
    std::copy_n(d.comment.begin(), std::min(d.comment.size(), kMaxComment), comment.begin());
    out.put_bytes(comment.data(), comment.size());
    const std::array<uint8_t, kReservedField> reserved{};
    out.put_bytes(reserved.data(), reserved.size());
    out.put_u8(d.mode_id);
    out.put_u8(d.force_voice ? 1 : 0);
    for (int32_t f : d.normal_flags) out.put_i32(f);
    out.put_bytes(d.map_flags.data(), d.map_flags.size());
    out.put_u32(static_cast<uint32_t>(d.value_stack.size()));
    for (int32_t v : d.value_stack) out.put_i32(v);
    out.put_u32(static_cast<uint32_t>(d.call_stack.size()));
    for (const SavedPosition& p : d.call_stack) {
        out.put_i32(p.label);
        out.put_i32(p.offset);
    }
    for (const SavedMapDestination& m : d.map_destinations) {
        put_text(out, m.name);
        out.put_i32(m.label);
    }
    out.put_u32(static_cast<uint32_t>(d.choice_list.size()));
    for (const SavedChoice& c : d.choice_list) {
        put_text(out, c.text);
        out.put_u32(c.number);
    }
    out.put_i32(d.font_slot);
    put_text(out, d.speaker_name);
    put_text(out, d.message_text);
    out.put_i32(d.script_position.label);
    out.put_i32(d.script_position.offset);
    out.put_u32(d.last_opcode);
    encode_picture_block(d.picture, out);
    out.put_i32(d.music);
    out.put_i32(d.voice);
    return out.take();
}

std::optional<std::string> check_save_data(const SaveData& d) {
    if (d.comment.size() > kMaxComment) return "コメントが長すぎます";
    if (d.value_stack.size() > kMaxSaveStackDepth) return "値スタックの数が多すぎます";
    if (d.call_stack.size() > kMaxSaveStackDepth) return "呼び出しスタックの数が多すぎます";
    if (d.choice_list.size() > kMaxSaveChoices) return "選択肢の数が多すぎます";
    for (const SavedMapDestination& m : d.map_destinations)
        if (m.name.size() > kMaxSaveText) return "マップの行き先が長すぎます";
    for (const SavedChoice& c : d.choice_list)
        if (c.text.size() > kMaxSaveText) return "選択肢が長すぎます";
    if (d.speaker_name.size() > kMaxSaveText) return "話者名が長すぎます";
    if (d.message_text.size() > kMaxSaveText) return "メッセージが長すぎます";
    if (d.picture.current_frame > 2) return "画像データが壊れています（現在のフレーム）";
    for (const std::string& date : d.picture.dates)
        if (date.size() > kMaxDateText) return "日付が長すぎます";
    return std::nullopt;
}

SaveReadResult parse_save(std::span<const uint8_t> file) {
    ByteReader in(file);
    SaveFieldReader r(in);
    auto d = std::make_optional<SaveData>();
    if (!read_identity(r, in)) return {std::nullopt, r.error()};

    std::array<char, kCommentField> comment{};
    r.bytes(comment.data(), comment.size(), "コメント");
    d->comment = comment_of(comment);
    std::array<uint8_t, kReservedField> reserved{};
    r.bytes(reserved.data(), reserved.size(), "予備領域");
    r.u8(d->mode_id, "モード番号");
    r.flag(d->force_voice, "ボイス指定");
    for (int32_t& f : d->normal_flags) r.i32(f, "フラグ");
    r.bytes(d->map_flags.data(), d->map_flags.size(), "マップフラグ");
    read_stacks(r, *d);
    for (SavedMapDestination& m : d->map_destinations) {
        r.text(m.name, kMaxSaveText, "マップの行き先");
        r.i32(m.label, "マップの行き先");
    }
    read_choices(r, *d);
    r.i32(d->font_slot, "フォント");
    r.text(d->speaker_name, kMaxSaveText, "話者名");
    r.text(d->message_text, kMaxSaveText, "メッセージ");
    read_position(r, d->script_position, "スクリプト位置");
    uint32_t opcode = 0;
    r.u32(opcode, "スクリプト位置");
    d->last_opcode = static_cast<uint8_t>(opcode);
    if (!r.ok()) return {std::nullopt, r.error()};

    if (auto refused = parse_picture_block(in, d->picture)) return {std::nullopt, *refused};
    r.i32(d->music, "音楽");
    r.i32(d->voice, "ボイス");
    if (!r.ok()) return {std::nullopt, r.error()};
    return {std::move(d), {}};
}

bool write_save_file(const std::string& path, const SaveData& data) {
    if (check_save_data(data)) return false;
    return replace_file_contents(path, encode_save(data));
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
        const uint32_t low = probe.seek(0, &high, FILE_END);
        const uint64_t size = uint64_t{static_cast<uint32_t>(high)} << 32 | low;
        if (low == FileHandle::kInvalidPosition || size > kMaxSaveFileBytes)
            return {std::nullopt, kTooLarge};
    }
    const auto bytes = read_file_contents(path, kMaxSaveFileBytes + 1);
    if (!bytes) return {std::nullopt, kCannotOpen};
    if (bytes->size() > kMaxSaveFileBytes) return {std::nullopt, kTooLarge};
    return parse_save(*bytes);
}

std::optional<std::string> read_save_comment(const std::string& path) {
    constexpr size_t kFront = 2 * kIdentityFieldSize + kCommentField;
    const auto bytes = read_file_contents(path, kFront);
    if (!bytes) return std::nullopt;
    ByteReader in(*bytes);
    std::array<char, kCommentField> comment{};
    if (!read_identity_field(in, kTitleField) || !read_identity_field(in, kSaveFileVersionField) ||
        !in.read_bytes(comment.data(), comment.size()))
        return std::nullopt;
    return comment_of(comment);
}

}  // namespace lv::persist
