#pragma once
// The message window (plain, or with balloon tail and name plate), the animated
// click-wait icon, the choice boxes with their highlight, and the text rectangles taken
// from the interface pictures. All pictures come from the system archive.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/picture.h"
#include "persist/text_encoding.h"
#include "platform/platform.h"

namespace lv::scene {

enum class WindowKind : uint8_t {
    None = 0,        // nothing drawn yet
    Plain = 1,       // narration
    Balloon = 2,     // the speaker is the character on screen: balloon and name plate
    PlainNamed = 3,  // a speaker not on screen: plain window and name plate
};

// What the character layer shows, for the balloon decision.
struct OnScreen {
    std::string_view character_name;
    bool character_shown = false;
    bool event_shown = false;
};

class MessageOverlay {
  public:
    // System archive entries of the choice highlights: (normal, pressed) for choices 1 to
    // 3. The interface also names entries 0 to 8 after them, which nothing draws: they
    // are not decoded (over 2 MB of pictures held for nothing).
    static constexpr std::array<uint32_t, 6> kChoiceEntries = {51, 52, 54, 55, 57, 58};
    static constexpr int kClickFrames = 13;
    static constexpr int kClickCycle = 36;  // ticks; each shown frame lasts three

    // Computes the rectangles from the archive's table; the pictures are decoded when
    // first drawn, so a start-up that shows no message does not pay for them. `system`
    // must outlive the overlay's use. Missing pictures stay empty.
    void load(graphics::ImageArchive& system);
    void reset();

    // Labels whose speaker is a character of another name: (label, character name).
    void set_speaker_aliases(std::vector<std::pair<std::string, std::string>> aliases) {
        aliases_ = std::move(aliases);
    }
    // The encoding of speaker labels (the game's texts); the character names they are
    // matched with are picture names and stay Shift-JIS.
    void set_text_encoding(persist::TextEncoding encoding) { encoding_ = encoding; }
    // The name a speaker label is matched with: a leading "・" dropped (and then a
    // trailing one), then the alias table applied.
    std::string match_name(std::string_view speaker) const;
    WindowKind choose_kind(std::string_view speaker, const OnScreen& on_screen) const;

    // Draws the window for the speaker alpha-over; gives back window_rect.
    platform::Rect draw_window(graphics::Surface& screen, std::string_view speaker,
                               const OnScreen& who);
    // Advances the icon; with a frame, restores its rectangle from it, redraws the window
    // part beneath and draws the current icon picture. Gives back click_rect.
    platform::Rect draw_click_icon(graphics::Surface& screen, const graphics::Surface* frame);
    // Restores the window area from the frame, draws name plate and plain window, and
    // highlights the choice the mouse is strictly inside (opacity 128; its pressed form
    // while `pressed`). Returns that choice (1..count), 0 for none.
    int draw_choices(graphics::Surface& screen, const graphics::Surface* frame, int mouse_x,
                     int mouse_y, int count, bool pressed);
    // Top-left corner of the first choice highlight picture.
    graphics::PixelPoint first_choice_point() const;

    bool message_window_enabled = true;

    WindowKind window_kind() const { return window_kind_; }
    int click_counter() const { return click_counter_; }
    const platform::Rect& window_rect() const { return window_rect_; }
    const platform::Rect& click_rect() const { return click_rect_; }
    const platform::Rect& name_text_rect() const { return name_text_rect_; }
    const platform::Rect& message_text_rect() const { return message_text_rect_; }
    const std::array<platform::Rect, 3>& choice_rects() const { return choice_rects_; }

  private:
    void load_pictures();
    void draw_window_pictures(graphics::Surface& screen, WindowKind kind) const;

    graphics::ImageArchive* system_ = nullptr;
    bool pictures_loaded_ = false;
    std::array<int, 3> window_entries_{};  // archive entries, -1 when missing
    std::array<int, kClickFrames> click_entries_{};
    graphics::PixelPoint first_choice_point_{};

    std::array<graphics::Picture, 3> window_pictures_;  // plain, balloon, name plate
    std::array<graphics::Picture, kChoiceEntries.size()> choice_pictures_;
    std::array<graphics::Picture, kClickFrames> click_frames_;
    WindowKind window_kind_ = WindowKind::None;
    int click_counter_ = 0;
    platform::Rect window_rect_, click_rect_, name_text_rect_, message_text_rect_;
    std::array<platform::Rect, 3> choice_rects_{};
    std::vector<std::pair<std::string, std::string>> aliases_;
    persist::TextEncoding encoding_ = persist::TextEncoding::shift_jis;
};

}  // namespace lv::scene
