#include "platform/sdl/sdl_window.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/memory_hints.h"

namespace lv::platform {

namespace {

// Without a GPU device the GL renderer runs on the processor (llvmpipe) and costs more,
// at start-up and per frame, than SDL's own software renderer writing to the window.
bool has_gpu_device() {
    for (int i = 128; i < 136; ++i)
        if (::access(("/dev/dri/renderD" + std::to_string(i)).c_str(), R_OK | W_OK) == 0)
            return true;
    return false;
}

// Full redraws of the window so far, kept on the SDL window for the tests' read-back.
void count_window_redraw(SDL_Window* window) {
    const auto n = reinterpret_cast<uintptr_t>(SDL_GetWindowData(window, kRedrawCountKey));
    SDL_SetWindowData(window, kRedrawCountKey, reinterpret_cast<void*>(n + 1));
}

}  // namespace

SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::open(const std::string& title, int width, int height, int scale, int menu_room) {
    pic_w_ = width;
    pic_h_ = height;
    if (scale <= 0) {
        scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            while (width * (scale + 1) <= usable.w &&
                   height * (scale + 1) + menu_room + 40 <= usable.h)
                ++scale;
        }
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width * scale, height * scale + menu_room,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    // Without a GPU, draw straight into the window's surface and send only the changed
    // part of it to the display server (SDL_RENDER_DRIVER still chooses).
    surface_mode_ = !has_gpu_device() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return true;
}

void SdlWindow::close() {
    drop_renderer();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

bool SdlWindow::make_renderer() {
    drop_renderer();
    if (!window_) return false;
    // The window starts black, and so does what it shows.
    if (const size_t count = static_cast<size_t>(pic_w_) * pic_h_; shown_.size() != count)
        assign_prefaulted(shown_, count, kBlack);
    if (surface_mode_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
            // The first redraw writes all of it.
            prefault(surface->pixels, static_cast<size_t>(surface->pitch) * surface->h);
            renderer_ = SDL_CreateSoftwareRenderer(surface);
        }
        if (renderer_)
            picture_ = SDL_CreateRGBSurfaceWithFormatFrom(shown_.data(), pic_w_, pic_h_, 32,
                                                          pic_w_ * 4, SDL_PIXELFORMAT_ARGB8888);
        // Blended and scaled as the software renderer copies a texture of this format.
        if (picture_) return SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_BLEND) == 0;
        drop_renderer();
        surface_mode_ = false;
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 pic_w_, pic_h_);
    if (!texture_) return false;
    // A new texture holds undefined pixels: it gets the picture the window showed.
    SDL_UpdateTexture(texture_, nullptr, shown_.data(), pic_w_ * 4);
    return true;
}

void SdlWindow::drop_renderer() {
    if (picture_) SDL_FreeSurface(picture_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    picture_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
}

void SdlWindow::draw_picture(const SDL_Rect* from, const SDL_Rect& to) {
    if (texture_) {
        SDL_RenderCopy(renderer_, texture_, from, &to);
        return;
    }
    // Straight onto the window's surface, in order with what the renderer drew before,
    // and outside the clipping the renderer leaves on that surface (then put back, as the
    // renderer remembers it).
    SDL_RenderFlush(renderer_);
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) return;
    SDL_Rect clip;
    SDL_GetClipRect(window, &clip);
    SDL_SetClipRect(window, nullptr);
    SDL_Rect dest = to;
    SDL_BlitScaled(picture_, from, window, &dest);
    SDL_SetClipRect(window, &clip);
}

bool SdlWindow::update(const uint32_t* pixels, int width, int height, Rect area, bool force,
                       SDL_Rect& sent) {
    if ((!texture_ && !picture_) || !pixels || width != pic_w_ || height != pic_h_) return false;
    const Rect c = clip_to_picture(area, width, height);
    if (c.w <= 0 || c.h <= 0) return false;
    const SDL_Rect r{c.x, c.y, c.w, c.h};
    // Screens that copy the same area to the window every tick (buttons, icons) would
    // cost a whole window redraw each time: redraw only when a pixel changed.
    bool changed = false;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const size_t at = static_cast<size_t>(y) * width + r.x;
        const size_t bytes = static_cast<size_t>(r.w) * 4;
        if (std::memcmp(&shown_[at], pixels + at, bytes) != 0) {
            std::memcpy(&shown_[at], pixels + at, bytes);
            changed = true;
        }
    }
    if (!changed && !force) return false;
    if (texture_)
        SDL_UpdateTexture(texture_, &r, pixels + static_cast<size_t>(r.y) * width + r.x, width * 4);
    sent = r;
    return true;
}

void SdlWindow::present_part(const SDL_Rect& r) {
    const SDL_Rect d = picture_rect();
    const int x0 = d.x + r.x * d.w / pic_w_, x1 = d.x + (r.x + r.w) * d.w / pic_w_;
    const int y0 = d.y + r.y * d.h / pic_h_, y1 = d.y + (r.y + r.h) * d.h / pic_h_;
    const SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
    draw_picture(&r, to);
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, &to, 1);
}

bool SdlWindow::begin_redraw() {
    if (!renderer_ || (!texture_ && !picture_)) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    draw_picture(nullptr, picture_rect());
    return true;
}

void SdlWindow::finish_redraw() {
    count_window_redraw(window_);
    if (surface_mode_) {
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_RenderPresent(renderer_);
    }
}

bool SdlWindow::set_fullscreen(bool on) {
    if (!window_) return false;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    fullscreen_ = on;
    return true;
}

bool SdlWindow::active() const {
    if (!window_) return false;
    const Uint32 f = SDL_GetWindowFlags(window_);
    return (f & SDL_WINDOW_INPUT_FOCUS) && !(f & SDL_WINDOW_MINIMIZED);
}

// Where the picture lies in the window: below the menu bar in a window; scaled by a
// whole factor and centred in full screen (leaving room for the bar when it shows).
SDL_Rect SdlWindow::picture_rect() const {
    int ww = 0, wh = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ww, &wh);
    if (!fullscreen_) {
        const int s = std::max(1, std::min(ww / pic_w_, (wh - menu_room_) / pic_h_));
        return SDL_Rect{(ww - pic_w_ * s) / 2, menu_room_, pic_w_ * s, pic_h_ * s};
    }
    const double s = std::min(static_cast<double>(ww) / pic_w_, static_cast<double>(wh) / pic_h_);
    const int w = static_cast<int>(pic_w_ * s), h = static_cast<int>(pic_h_ * s);
    return SDL_Rect{(ww - w) / 2, (wh - h) / 2, w, h};
}

SDL_Point SdlWindow::picture_origin() const {
    int ww = 0, wh = 0, rw = 0, rh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    const SDL_Rect d = picture_rect();
    return SDL_Point{rw > 0 ? d.x * ww / rw : 0, rh > 0 ? d.y * wh / rh : 0};
}

void SdlWindow::to_picture(int wx, int wy, int& x, int& y) const {
    // Mouse events come in window points; the renderer may work in pixels (high DPI).
    int ww = 0, wh = 0, rw = 0, rh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    const double fx = ww ? static_cast<double>(rw) / ww : 1.0;
    const double fy = wh ? static_cast<double>(rh) / wh : 1.0;
    const SDL_Rect d = picture_rect();
    const double px = (wx * fx - d.x) * pic_w_ / d.w;
    const double py = (wy * fy - d.y) * pic_h_ / d.h;
    x = static_cast<int>(std::floor(px));
    y = static_cast<int>(std::floor(py));
}

void SdlWindow::warp_cursor(int x, int y) {
    if (!window_) return;
    const SDL_Rect d = picture_rect();
    SDL_WarpMouseInWindow(window_, d.x + x * d.w / pic_w_, d.y + y * d.h / pic_h_);
}

}  // namespace lv::platform
