/*
 * Turns a PictureBlock into its save-file bytes and back through one templated walk, sync_block,
 * run by either a SaveWriter or a SaveReader, so writing and reading follow the same field order.
 * The sync_picture_block overloads serve a larger walk that keeps its own status; encode and parse
 * make a writer or reader for one block alone.
 */
#include "persist/save_picture_block.h"

namespace lv::persist {

namespace {

constexpr std::string_view kBlock = "画像データ";
constexpr std::array<std::string_view, kPictureLayerCount> kLayerFields = {"背景", "キャラクター",
                                                                           "イベント画像"};
constexpr std::string_view kDate = "日付";

// A block with both dates empty comes to 17 + 1 + 24 + 99 + 4 + 4 + 1 = 150 bytes. Once a reader
// refuses a field, every later step returns at once, so `block` keeps only what was filled before.
template <typename S, typename Block>
void sync_block(S& s, Block& block) {
    s.sync_header(kPictureBlockHeader, kBlock, "画像データの見出しが違います");
    s.sync_u8(block.current_frame, kBlock);
    // Only two frames exist; any other number would select a frame that is not there.
    s.check(block.current_frame <= 2, "画像データが壊れています（現在のフレーム）");
    for (auto& words : block.frame_words)
        for (auto& v : words) s.sync_u32(v, kBlock);
    // layers and kLayerFields both hold kPictureLayerCount entries, so kLayerFields[i] names the
    // right layer in a refusal.
    for (size_t i = 0; i < block.layers.size(); ++i) {
        auto& l = block.layers[i];
        s.sync_flag(l.shown, kLayerFields[i]);
        s.sync_i32(l.index, kLayerFields[i]);
        s.sync_u32(l.colour, kLayerFields[i]);
        s.sync_fixed_text(l.name, kLayerNameField, Stored::complemented, kLayerFields[i]);
    }
    for (auto& date : block.dates) s.sync_text(date, kMaxDateText, kDate);
    s.sync_flag(block.message_window_enabled, kBlock);
}

}  // namespace

void sync_picture_block(SaveWriter& s, const PictureBlock& block) {
    sync_block(s, block);
}

void sync_picture_block(SaveReader& s, PictureBlock& block) {
    sync_block(s, block);
}

// The writer's status is dropped here: a current_frame above 2 or an over-long date is still
// written and nothing reports it.
void encode_picture_block(const PictureBlock& block, ByteWriter& out) {
    SaveWriter s(out);
    sync_block(s, block);
}

std::optional<std::string> parse_picture_block(ByteReader& in, PictureBlock& out) {
    SaveReader s(in);
    sync_block(s, out);
    if (!s.ok()) return s.error();
    return std::nullopt;
}

}  // namespace lv::persist
