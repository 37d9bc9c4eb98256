// A pointer made up for tests of the real back-end under a virtual display: the events
// of a quick click, queued at once as a fast hand or a touchpad tap makes them, and the
// window's pixels as the player sees them.
#include <SDL.h>

#include "platform/sdl/sdl_window.h"
#include "platform/sdl_platform_factory.h"

namespace lv::platform {

namespace {
SDL_Window* window_titled(const std::string& title) {
    for (Uint32 id = 1; id < 1024; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && title == SDL_GetWindowTitle(w)) return w;
    return nullptr;
}
}  // namespace

bool push_virtual_motion(const std::string& window_title, int x, int y) {
    SDL_Window* window = window_titled(window_title);
    if (!window) return false;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(window);
    move.motion.x = x;
    move.motion.y = y;
    return SDL_PushEvent(&move) >= 0;
}

bool push_virtual_click(const std::string& window_title, int x, int y) {
    if (!push_virtual_motion(window_title, x, y)) return false;
    const Uint32 id = SDL_GetWindowID(window_titled(window_title));
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event press{};
        press.type = type;
        press.button.windowID = id;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        press.button.clicks = 1;
        press.button.x = x;
        press.button.y = y;
        if (SDL_PushEvent(&press) < 0) return false;
    }
    return true;
}

bool read_window_pixels(const std::string& window_title, std::vector<uint32_t>& argb, int& width,
                        int& height) {
    SDL_Window* window = window_titled(window_title);
    // Only a window drawn through its own surface (no GPU) can be read back as shown.
    if (!window || SDL_GetRenderer(window)) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    argb.assign(static_cast<size_t>(width) * height, 0);
    return SDL_ConvertPixels(width, height, surface->format->format, surface->pixels,
                             surface->pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) == 0;
}

int window_redraws(const std::string& window_title) {
    SDL_Window* window = window_titled(window_title);
    if (!window) return -1;
    return static_cast<int>(
        reinterpret_cast<uintptr_t>(SDL_GetWindowData(window, kRedrawCountKey)));
}

}  // namespace lv::platform
