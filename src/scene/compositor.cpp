/*
 * Builds the scene from three picture layers into one of two frames, and passes overlay drawing
 * through the current frame. load_interface sizes both frames, opens the system archive for the
 * overlay pictures and map rectangles, then opens the scene archive. reset clears everything to
 * black and leaves no frame current. The layer setters change only layer state; nothing reaches a
 * frame until compose_next flips current_frame_ between 1 and 2 and draws there. The other frame
 * keeps the previous composition, and every accessor treats current_frame_ 0 as nothing composed
 * yet.
 */
#include "scene/compositor.h"

#include <algorithm>

#include "graphics/display.h"
#include "graphics/interface_names.h"

namespace lv::scene {
namespace {

constexpr size_t kMaxCompositeName = 63;

bool valid_layer(int layer) {
    return layer >= kBackground && layer <= kEvent;
}

}  // namespace

void Compositor::load_interface(int width, int height, const std::string& scene_archive_path,
                                const std::string& system_archive_path) {
    for (graphics::Surface& f : frames_) f.create(width, height);
    for (Layer& l : layers_) {
        l.index = -1;
        l.shown = false;
    }
    current_frame_ = 0;
    canvas_ = {0, 0, width, height};

    system_archive_.open(system_archive_path);
    overlay_.load(system_archive_);
    date_.reset();

    // Only the rectangles of the map pictures are needed here; they are in the table.
    bool any = false;
    graphics::PixelRect u;
    for (size_t i = 0; i < kMapEntries.size(); ++i) {
        map_rects_[i] = {};
        // An entry number past the archive's end leaves that destination's rectangle empty and
        // keeps it out of the union.
        if (kMapEntries[i] >= system_archive_.entry_count()) continue;
        const graphics::PixelRect& r = system_archive_.entries()[kMapEntries[i]].rect;
        map_rects_[i] = {r.left, r.top, r.width(), r.height()};
        // The first rectangle found seeds the union and later ones widen it edge by edge, so
        // map_rect_ bounds every destination found, or is empty when none is.
        if (!any) {
            u = r;
            any = true;
        } else {
            u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
        }
    }
    map_rect_ = any ? platform::Rect{u.left, u.top, u.width(), u.height()} : platform::Rect{};

    scene_archive_.open(scene_archive_path);
}

void Compositor::reset() {
    for (size_t i = 0; i < frames_.size(); ++i) {
        frames_[i].fill(0, 0, 0, 255);
        frame_words_[i] = {};
    }
    Layer& bg = layers_[kBackground];
    bg.picture.resize(canvas_.width(), canvas_.height());
    bg.shown = true;
    bg.index = -1;
    for (int i : {kCharacter, kEvent}) {
        layers_[i].shown = false;
        layers_[i].index = -1;
        layers_[i].picture.free();
    }
    // With current_frame_ at 0, current_surface is null until the next compose_next, even though
    // both frames were just filled.
    current_frame_ = 0;
    overlay_.reset();
    date_.reset();
    free_screen_pictures();
}

void Compositor::free_screen_pictures() {
    extras_pictures_ = {};
    system_surface_ = graphics::Surface{};
}

void Compositor::set_layer(int layer, std::string_view name, std::string_view part) {
    if (!valid_layer(layer)) return;
    Layer& l = layers_[static_cast<size_t>(layer)];
    l.index = l.picture.load_named(scene_archive_, name, part);
    l.shown = l.index >= 0;
    l.name.clear();
}

void Compositor::set_layer_composite(int layer, std::string_view name, std::string_view pose,
                                     std::string_view part) {
    if (!valid_layer(layer)) return;
    std::string full(name);
    full += graphics::names::kNameMark;
    full += pose;
    // The combined name is cut to 63 bytes before the lookup.
    if (full.size() > kMaxCompositeName) full.resize(kMaxCompositeName);
    set_layer(layer, full, part);
    // This has to come after set_layer, which empties the name; only `name` is kept, cut to
    // Layer::kMaxName.
    layers_[static_cast<size_t>(layer)].name = std::string(name.substr(0, Layer::kMaxName));
}

void Compositor::hide_layer(int layer) {
    // The background cannot be hidden, and other values are ignored.
    if (layer != kCharacter && layer != kEvent) return;
    Layer& l = layers_[static_cast<size_t>(layer)];
    l.shown = false;
    l.index = -1;
    l.picture.free();
    l.name.clear();
}

void Compositor::set_background_colour(int k) {
    Layer& bg = layers_[kBackground];
    bg.shown = true;
    bg.name.clear();
    bg.index = -1;
    // For any other k the picture and colour stay as they were. Index -1 lets a restored save
    // refill the background from its colour.
    if (k == 0 || k == 1 || k == 2) {
        const uint8_t v = k == 2 ? 255 : 0;
        bg.picture.resize(canvas_.width(), canvas_.height());
        bg.picture.fill(v, v, v, 255);
        bg.colour = k == 2 ? 0x00FFFFFF : 0;
    }
}

void Compositor::compose_into(graphics::Surface& target) const {
    const Layer& event = layers_[kEvent];
    // A shown event picture is drawn alone, and the background and character are skipped entirely.
    if (event.shown) {
        event.picture.draw(target, true);
        return;
    }
    for (int i : {kBackground, kCharacter})
        if (layers_[i].shown) layers_[i].picture.draw(target, true);
}

void Compositor::compose_next() {
    // 0 becomes 1, 1 becomes 2, and 2 becomes 1 (2 % 2 + 1 = 1). The frame drawn is
    // frames_[current_frame_ - 1].
    current_frame_ = static_cast<uint8_t>(current_frame_ % 2 + 1);
    compose_into(frames_[current_frame_ - 1]);
}

const graphics::Surface* Compositor::current_surface() const {
    return current_frame_ == 0 ? nullptr : &frames_[current_frame_ - 1];
}

const graphics::Surface* Compositor::previous_surface() const {
    // Frame 1 gives frames_[1] and frame 2 gives frames_[0], so this is the frame not being shown.
    return current_frame_ == 0 ? nullptr : &frames_[2 - current_frame_];
}

graphics::Surface* Compositor::current_mutable() {
    return current_frame_ == 0 ? nullptr : &frames_[current_frame_ - 1];
}

void Compositor::show_frame(graphics::Surface& screen) const {
    if (const graphics::Surface* f = current_surface()) f->copy_to(screen, false);
}

void Compositor::redraw_layers(graphics::Surface& screen) {
    graphics::Surface* f = current_mutable();
    // Before any composition, the screen is left untouched and only the second frame is cleared to
    // opaque black.
    if (!f) {
        frames_[1].fill(0, 0, 0, 255);
        return;
    }
    compose_into(*f);
    f->copy_to(screen, false);
}

void Compositor::restore_rect(int x, int y, int w, int h, graphics::Surface& screen) {
    const graphics::Surface* f = current_surface();
    if (!f) {
        frames_[1].fill(0, 0, 0, 255);
        return;
    }
    f->copy_region_to(x, y, w, h, screen, x, y, false);
}

void Compositor::present_frame(graphics::Display& display) const {
    if (const graphics::Surface* f = current_surface()) display.present_screen(*f);
}

platform::Rect Compositor::draw_message_window(graphics::Surface& screen,
                                               std::string_view speaker) {
    // With no composed frame, or with the window disabled, nothing is drawn, but the window
    // rectangle is still returned.
    if (!current_surface() || !overlay_.message_window_enabled) return overlay_.window_rect();
    const Layer& c = layers_[kCharacter];
    // The overlay is given the character layer's name, whether that layer is shown, and whether
    // the event layer is shown.
    return overlay_.draw_window(screen, speaker, {c.name, c.shown, layers_[kEvent].shown});
}

platform::Rect Compositor::draw_click_icon(graphics::Surface& screen) {
    return overlay_.draw_click_icon(screen, current_surface());
}

int Compositor::draw_choices(graphics::Surface& screen, int mouse_x, int mouse_y, int count,
                             bool pressed) {
    if (!current_surface() && overlay_.message_window_enabled) {
        const platform::Rect& r = overlay_.window_rect();
        restore_rect(r.x, r.y, r.w, r.h, screen);
    }
    return overlay_.draw_choices(screen, current_surface(), mouse_x, mouse_y, count, pressed);
}

void Compositor::set_date(std::optional<std::string_view> a, std::optional<std::string_view> b) {
    date_.set_date(system_archive_, a, b);
}

platform::Rect Compositor::draw_date(graphics::Surface& screen, bool restore) {
    return date_.draw(screen, restore ? current_surface() : nullptr);
}

}  // namespace lv::scene
