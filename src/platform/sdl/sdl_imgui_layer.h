#pragma once
// Dear ImGui inside the game window: its context, its SDL2 platform backend and
// SDL_Renderer backend, the Japanese font and the player's text input. One ImGui frame
// per window redraw holds whatever is drawn over the picture (the menu bar, dialogs,
// message boxes), between begin_frame and end_frame.
#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/sdl/menu_font.h"

namespace lv::platform {

class SdlImGuiLayer {
  public:
    SdlImGuiLayer() = default;
    ~SdlImGuiLayer();
    SdlImGuiLayer(const SdlImGuiLayer&) = delete;
    SdlImGuiLayer& operator=(const SdlImGuiLayer&) = delete;

    // ImGui's context and platform backend for `window`; the font is read once.
    void open(SDL_Window* window);
    void close();
    // ImGui's renderer backend lives and dies with the window's renderer.
    void attach_renderer(SDL_Renderer* renderer);
    void detach_renderer();
    // Whether ImGui can draw (a window with a renderer).
    bool ready() const { return renderer_up_; }
    // The renderer ImGui draws with, and a number that changes whenever it is made again
    // (the textures of the old one went with it).
    SDL_Renderer* renderer() const { return renderer_up_ ? renderer_ : nullptr; }
    unsigned renderer_generation() const { return renderer_generation_; }

    // Hands an event to ImGui; keeps the text the input method is composing, and the
    // pointer and buttons as the events tell them.
    void process_event(const SDL_Event& e);
    // Makes sure the font has every character of `utf8` (before begin_frame).
    void require(std::string_view utf8);
    void begin_frame();
    // Draws the frame into the renderer and turns text input on or off as an edit
    // gains or loses the keyboard.
    void end_frame();
    // Whether the last frame needs one after it: it held back a window it has just opened,
    // drew a popup that closed meanwhile, or saw a press that was already released (the
    // release counts only next frame).
    bool wants_another_frame() const { return wants_another_frame_; }

    // The text the input method is composing, not yet given to the edit.
    const std::string& composition() const { return composition_; }

  private:
    void draw_composition();

    bool context_up_ = false, renderer_up_ = false;
    SDL_Renderer* renderer_ = nullptr;
    unsigned renderer_generation_ = 0;
    MenuFont font_;
    bool font_loaded_ = false;
    bool text_input_ = false;
    bool wants_another_frame_ = false;
    bool release_pending_ = false;
    int held_frames_ = 0;
    int popups_at_begin_ = 0;
    std::string composition_;
    // The pointer and the buttons as of the events handed in so far. SDL's own state
    // runs ahead of them (it changes when events are queued, not when they are read) and
    // its pointer position can stand still under a bare X server.
    bool pointer_known_ = false;
    int pointer_x_ = 0, pointer_y_ = 0;
    unsigned buttons_held_ = 0, buttons_pressed_ = 0;
};

}  // namespace lv::platform
