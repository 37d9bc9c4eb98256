#pragma once
// The scene: three picture layers composed into one of two frames, the transitions from
// the old frame to the new one, the message-window overlays drawn over the screen, the
// transition mask and the two image archives everything comes from.
//
// The engine constructs one Compositor, calls load_interface once after the display and
// the screen surface exist, reset on every game reset, and then drives it from the
// script instructions and modes: set_layer / hide_layer / set_background_colour change
// the scene, compose_next builds it into the other frame, crossfade_step (or a masked
// step) shows the transition on the screen, and the draw_* operations put the overlays
// over it each tick.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/image_archive.h"
#include "graphics/picture.h"
#include "graphics/surface.h"
#include "graphics/transition_mask.h"
#include "persist/save_picture_block.h"
#include "platform/platform.h"
#include "scene/date_overlay.h"
#include "scene/gallery_state.h"
#include "scene/layer.h"
#include "scene/message_overlay.h"

namespace lv::graphics {
class Display;
}  // namespace lv::graphics

namespace lv::scene {
enum LayerId : int { kBackground = 0, kCharacter = 1, kEvent = 2 };

class Compositor {
  public:
    // System archive entries of the map's eight destinations.
    static constexpr std::array<uint32_t, 8> kMapEntries = {40, 31, 19, 34, 28, 25, 22, 37};

    // Once at start: both frames at width x height, the system archive with the overlay
    // pictures and map rectangles, then the scene archive. A missing archive leaves its
    // pictures empty; the game goes on without them.
    void load_interface(int width, int height, const std::string& scene_archive_path,
                        const std::string& system_archive_path);
    // Where the texts of damaged pictures go (both archives); the engine shows them in a
    // message box captioned "確認" and goes on.
    void set_error_reporter(const std::function<void(const std::string&)>& reporter) {
        scene_archive_.set_error_reporter(reporter);
        system_archive_.set_error_reporter(reporter);
    }
    // An empty black scene: opaque black frames, a transparent canvas-size background,
    // no character or event, nothing composed, overlays reset.
    void reset();

    // Loads (name, part) from the scene archive into layer 0..2, shown; the layer's index
    // is the entry found, or -1 (hidden) when there is none. The layer's name is emptied.
    void set_layer(int layer, std::string_view name, std::string_view part);
    // The picture named name + "・" + pose; the layer's name becomes `name`.
    void set_layer_composite(int layer, std::string_view name, std::string_view pose,
                             std::string_view part);
    // Character or event layer no longer shown; its picture memory is released.
    void hide_layer(int layer);
    // 0 or 1: opaque black background, 2: opaque white; other values only show it.
    void set_background_colour(int k);

    // Flips to the other frame and draws the shown layers onto it (the event picture
    // alone when it is shown). Nothing is cleared first.
    void compose_next();
    // The current frame onto the screen (nothing before the first composition).
    void show_frame(graphics::Surface& screen) const;
    // Draws the shown layers again onto the current frame and shows it.
    void redraw_layers(graphics::Surface& screen);
    // Copies a rectangle of the current frame onto the screen.
    void restore_rect(int x, int y, int w, int h, graphics::Surface& screen);
    // The current frame as it is (without overlays) on the display.
    void present_frame(graphics::Display& display) const;

    // Transition frame at `level`: the new frame over the old one; 256 or more shows the
    // new frame and returns true (done).
    bool crossfade_step(graphics::Surface& screen, int level) const;
    // Masked wipe: colour bytes from the new frame where the mask byte <= level, else
    // from the old; above 255 the new frame whole. False (nothing drawn) without a mask.
    bool mask_wipe_step(graphics::Surface& screen, int level) const;
    // Every pixel whose mask byte is below `level` takes colour 0x00RRGGBB (alpha kept).
    bool mask_fade_step(graphics::Surface& screen, uint32_t colour, int level) const;
    // Reads a mask file. False if it cannot be opened (the mask is kept), if it is not a
    // mask, or if it is shorter than the canvas (both empty the mask).
    bool load_mask(const std::string& path);

    // The scene as a save file keeps it (the picture block).
    persist::PictureBlock capture_picture_block() const;
    // Why `block` cannot be restored here (a frame number beyond 2, or a shown layer whose
    // entry is not in the scene archive; -1 means no picture and passes), or nothing.
    // Changes nothing, so a load can be refused before the game is touched.
    std::optional<std::string> check_picture_block(const persist::PictureBlock& block) const;
    // Takes the block over: shown layers are reloaded from the scene archive by index, a
    // background with index -1 is refilled with its colour (opaque), the date overlay is set
    // again. It does not fail: an entry that fails to decode is reported by the archive and
    // leaves its layer empty; without the check, a missing entry does the same.
    void restore_picture_block(const persist::PictureBlock& block);

    // Overlays (see MessageOverlay and DateOverlay).
    platform::Rect draw_message_window(graphics::Surface& screen, std::string_view speaker);
    platform::Rect draw_click_icon(graphics::Surface& screen);
    int draw_choices(graphics::Surface& screen, int mouse_x, int mouse_y, int count, bool pressed);
    graphics::PixelPoint first_choice_point() const { return overlay_.first_choice_point(); }
    void set_date(std::optional<std::string_view> a, std::optional<std::string_view> b);
    platform::Rect draw_date(graphics::Surface& screen, bool restore);

    // For the modes.
    uint8_t current_frame() const { return current_frame_; }
    // The frame holding the current composition, or null before anything was composed.
    const graphics::Surface* current_surface() const;
    // The frame composed before it (what a transition fades from).
    const graphics::Surface* previous_surface() const;
    graphics::Surface& frame(int i) { return frames_[static_cast<size_t>(i)]; }
    const graphics::PixelRect& canvas() const { return canvas_; }
    Layer& layer(int i) { return layers_[static_cast<size_t>(i)]; }
    const Layer& layer(int i) const { return layers_[static_cast<size_t>(i)]; }
    graphics::ImageArchive& scene_archive() { return scene_archive_; }
    graphics::ImageArchive& system_archive() { return system_archive_; }
    MessageOverlay& overlay() { return overlay_; }
    const MessageOverlay& overlay() const { return overlay_; }
    DateOverlay& date() { return date_; }
    const graphics::TransitionMask& mask() const { return mask_; }
    graphics::TransitionMask& mask() { return mask_; }
    const std::array<platform::Rect, 8>& map_rects() const { return map_rects_; }
    const platform::Rect& map_rect() const { return map_rect_; }
    // Pictures the map, title, extras and eye-catch screens load in turn.
    std::vector<graphics::Picture>& extras_pictures() { return extras_pictures_; }
    // Composed background of the title and extras screens.
    graphics::Surface& system_surface() { return system_surface_; }
    // Frees both once their screen is left: each screen loads what it needs when it
    // starts, and a player reading the story should not carry the title's pictures.
    void free_screen_pictures();
    // The picture gallery's groups, rebuilt at every gallery set-up.
    GalleryState& gallery() { return gallery_; }
    const GalleryState& gallery() const { return gallery_; }

  private:
    void compose_into(graphics::Surface& target) const;
    graphics::Surface* current_mutable();

    graphics::ImageArchive scene_archive_;
    graphics::ImageArchive system_archive_;
    std::array<graphics::Surface, 2> frames_;
    // Three integers kept with each frame in save files; they carry no behaviour.
    std::array<std::array<uint32_t, 3>, 2> frame_words_{};
    uint8_t current_frame_ = 0;
    graphics::PixelRect canvas_;
    std::array<Layer, 3> layers_;
    MessageOverlay overlay_;
    DateOverlay date_;
    std::array<platform::Rect, 8> map_rects_{};
    platform::Rect map_rect_;
    graphics::TransitionMask mask_;
    std::vector<graphics::Picture> extras_pictures_;
    graphics::Surface system_surface_;
    GalleryState gallery_;
};

}  // namespace lv::scene
