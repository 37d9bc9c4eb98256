// The scene as a save file keeps it: which pictures the layers show, the frames' words,
// the date overlay and whether the message window is shown.
#include <algorithm>
#include <string>

#include "scene/compositor.h"

namespace lv::scene {
namespace {

constexpr std::array<const char*, 3> kLayerNames = {"背景", "キャラクター", "イベント画像"};

// Whether restoring this layer reloads a picture from the scene archive by its index.
bool loads_by_index(size_t layer, const persist::SavedLayer& saved) {
    const bool plain_background = layer == kBackground && saved.index == -1;
    return saved.shown && !plain_background;
}

}  // namespace

persist::PictureBlock Compositor::capture_picture_block() const {
    persist::PictureBlock block;
    block.current_frame = current_frame_;
    block.frame_words = frame_words_;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const Layer& l = layers_[i];
        block.layers[i] = {l.shown, l.index, static_cast<uint32_t>(l.colour),
                           l.name.substr(0, Layer::kMaxName)};
    }
    block.dates = {date_.first(), date_.second()};
    block.message_window_enabled = overlay_.message_window_enabled;
    return block;
}

std::optional<std::string> Compositor::check_picture_block(
    const persist::PictureBlock& block) const {
    if (block.current_frame > 2) return "画像データが壊れています（現在のフレーム）";
    for (size_t i = 0; i < block.layers.size(); ++i) {
        const persist::SavedLayer& s = block.layers[i];
        // -1 is "no picture": the layer stays empty, as when its name was not found.
        if (!loads_by_index(i, s) || s.index == -1) continue;
        if (s.index < 0 || static_cast<uint32_t>(s.index) >= scene_archive_.entry_count())
            return std::string("画像が見つかりません（") + kLayerNames[i] + "の番号 " +
                   std::to_string(s.index) + "）";
    }
    return std::nullopt;
}

void Compositor::restore_picture_block(const persist::PictureBlock& block) {
    current_frame_ = std::min<uint8_t>(block.current_frame, 2);
    frame_words_ = block.frame_words;
    for (size_t i = 0; i < layers_.size(); ++i) {
        Layer& l = layers_[i];
        const persist::SavedLayer& s = block.layers[i];
        l.shown = s.shown;
        l.index = s.index;
        l.colour = static_cast<int32_t>(s.colour);
        l.name = s.name.substr(0, Layer::kMaxName);
        if (i == kBackground && s.index == -1) {
            // Packed 0x00BBGGRR: red in the low byte.
            l.picture.resize(canvas_.width(), canvas_.height());
            l.picture.fill(static_cast<uint8_t>(s.colour), static_cast<uint8_t>(s.colour >> 8),
                           static_cast<uint8_t>(s.colour >> 16), 255);
        } else if (loads_by_index(i, s)) {
            // A picture that cannot be loaded again (no entry, or a damaged one that the
            // archive reports) must not leave the old one in place.
            if (s.index < 0 ||
                !l.picture.load_index(scene_archive_, static_cast<uint32_t>(s.index)))
                l.picture.free();
        }
    }
    overlay_.message_window_enabled = block.message_window_enabled;
    date_.set_date(system_archive_, block.dates[0], block.dates[1]);
}

}  // namespace lv::scene
