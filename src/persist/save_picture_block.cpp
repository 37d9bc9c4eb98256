#include "persist/save_picture_block.h"

#include <algorithm>

#include "persist/save_field_reader.h"

namespace lv::persist {

namespace {

constexpr std::string_view kBlock = "画像データ";
constexpr std::array<std::string_view, kPictureLayerCount> kLayerFields = {"背景", "キャラクター",
                                                                           "イベント画像"};
constexpr std::string_view kDate = "日付";

}  // namespace

void encode_picture_block(const PictureBlock& block, ByteWriter& out) {
    out.put_inverted_text(kPictureBlockHeader);
    out.put_u8(block.current_frame);
    for (const auto& words : block.frame_words)
        for (uint32_t v : words) out.put_u32(v);
    for (const SavedLayer& l : block.layers) {
        out.put_u8(l.shown ? 1 : 0);
        out.put_i32(l.index);
        out.put_u32(l.colour);
        std::string field = l.name.substr(0, kMaxLayerName);
        field.resize(kLayerNameField, '\0');
        out.put_inverted_text(field);
    }
    for (const std::string& text : block.dates) {
        out.put_u32(static_cast<uint32_t>(text.size()));
        out.put_inverted_text(text);
    }
    out.put_u8(block.message_window_enabled ? 1 : 0);
}

std::optional<std::string> parse_picture_block(ByteReader& in, PictureBlock& out) {
    SaveFieldReader r(in);
    std::string header;
    if (!r.inverted(header, kPictureBlockHeader.size(), kBlock)) return r.error();
    if (header != kPictureBlockHeader) return "画像データの見出しが違います";
    if (!r.u8(out.current_frame, kBlock)) return r.error();
    // Only two frames exist; any other number would select a frame that is not there.
    if (out.current_frame > 2) return "画像データが壊れています（現在のフレーム）";
    for (auto& words : out.frame_words)
        for (uint32_t& v : words) r.u32(v, kBlock);
    for (size_t i = 0; i < out.layers.size(); ++i) {
        SavedLayer& l = out.layers[i];
        r.flag(l.shown, kLayerFields[i]);
        r.i32(l.index, kLayerFields[i]);
        r.u32(l.colour, kLayerFields[i]);
        if (!r.inverted(l.name, kLayerNameField, kLayerFields[i])) return r.error();
        l.name.resize(std::min(l.name.find('\0'), kMaxLayerName));
    }
    for (std::string& date : out.dates) r.text(date, kMaxDateText, kDate);
    r.flag(out.message_window_enabled, kBlock);
    if (!r.ok()) return r.error();
    return std::nullopt;
}

}  // namespace lv::persist
