// The picture block of save files: which pictures the layers show, the frames' words,
// the date overlay and whether the message window is shown.
#include "graphics/interface_names.h"
#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "scene/compositor.h"

namespace lv::scene {
namespace {

constexpr size_t kNameField = 24;

}  // namespace

void Compositor::save_state(std::vector<uint8_t>& out) const {
    persist::ByteWriter w;
    w.put_inverted_text(graphics::names::kImageDataHeader);
    w.put_u8(current_frame_);
    for (const auto& words : frame_words_)
        for (uint32_t v : words) w.put_u32(v);
    for (const Layer& l : layers_) {
        w.put_u8(l.shown ? 1 : 0);
        w.put_i32(l.index);
        w.put_i32(l.colour);
        std::string field = l.name.substr(0, Layer::kMaxName);
        field.resize(kNameField, '\0');
        w.put_inverted_text(field);
    }
    for (const std::string* text : {&date_.first(), &date_.second()}) {
        w.put_u32(static_cast<uint32_t>(text->size()));
        w.put_inverted_text(*text);
    }
    w.put_u8(overlay_.message_window_enabled ? 1 : 0);
    const auto& bytes = w.bytes();
    out.insert(out.end(), bytes.begin(), bytes.end());
}

bool Compositor::load_state(std::span<const uint8_t> in, size_t& pos) {
    if (pos > in.size()) return false;
    persist::ByteReader r(in.subspan(pos));
    const auto header = r.read_inverted_text(graphics::names::kImageDataHeader.size());
    if (!header || *header != graphics::names::kImageDataHeader) return false;

    // Everything is read before anything changes, so a block cut short leaves the scene.
    const auto frame = r.read_u8();
    std::array<std::array<uint32_t, 3>, 2> words{};
    for (auto& ws : words)
        for (uint32_t& v : ws) {
            const auto x = r.read_u32();
            if (!x) return false;
            v = *x;
        }
    struct Saved {
        bool shown;
        int32_t index, colour;
        std::string name;
    };
    std::array<Saved, 3> saved;
    for (Saved& s : saved) {
        const auto shown = r.read_u8();
        const auto index = r.read_i32();
        const auto colour = r.read_i32();
        const auto name = r.read_inverted_text(kNameField);
        if (!shown || !index || !colour || !name) return false;
        s = {*shown == 1, *index, *colour, name->substr(0, name->find('\0'))};
        if (s.name.size() > Layer::kMaxName) s.name.resize(Layer::kMaxName);
    }
    std::array<std::string, 2> dates;
    for (std::string& d : dates) {
        const auto length = r.read_u32();
        if (!length) return false;
        const auto text = r.read_inverted_text(*length);
        if (!text) return false;
        d = *text;
    }
    const auto enabled = r.read_u8();
    if (!frame || *frame > 2 || !enabled) return false;

    current_frame_ = *frame;
    frame_words_ = words;
    for (size_t i = 0; i < layers_.size(); ++i) {
        Layer& l = layers_[i];
        const Saved& s = saved[i];
        l.shown = s.shown;
        l.index = s.index;
        l.colour = s.colour;
        l.name = s.name;
        if (i == kBackground && s.index == -1) {
            // Packed 0x00BBGGRR: red in the low byte.
            l.picture.resize(canvas_.width(), canvas_.height());
            l.picture.fill(static_cast<uint8_t>(s.colour), static_cast<uint8_t>(s.colour >> 8),
                           static_cast<uint8_t>(s.colour >> 16), 255);
        } else if (s.shown) {
            // A picture that cannot be loaded again must not leave the old one in place.
            if (s.index < 0 ||
                !l.picture.load_index(scene_archive_, static_cast<uint32_t>(s.index)))
                l.picture.free();
        }
    }
    overlay_.message_window_enabled = *enabled == 1;
    date_.set_date(system_archive_, dates[0], dates[1]);
    pos += r.position();
    return true;
}

}  // namespace lv::scene
