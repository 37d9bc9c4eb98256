// The real back-end: SDL2 window and renderer, SDL audio, a Dear ImGui menu bar drawn
// above the picture, and message boxes. Only this folder sees SDL and ImGui.
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "platform/sdl/menu_font.h"
#include "platform/sdl_platform_factory.h"

extern char** environ;

namespace lv::platform {

namespace {

constexpr int kMenuBarHeight = 19;

int vk_from_sdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return vk::F1 + (k - SDLK_F1);
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return vk::Return;
        case SDLK_SPACE:
            return vk::Space;
        case SDLK_ESCAPE:
            return vk::Escape;
        case SDLK_BACKSPACE:
            return vk::Back;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return vk::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return vk::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return vk::Menu;
        case SDLK_LEFT:
            return vk::Left;
        case SDLK_RIGHT:
            return vk::Right;
        case SDLK_UP:
            return vk::Up;
        case SDLK_DOWN:
            return vk::Down;
        default:
            return 0;
    }
}

// Without a GPU device the GL renderer runs on the processor (llvmpipe) and costs more,
// at start-up and per frame, than SDL's own software renderer writing to the window.
bool has_gpu_device() {
    for (int i = 128; i < 136; ++i)
        if (::access(("/dev/dri/renderD" + std::to_string(i)).c_str(), R_OK | W_OK) == 0)
            return true;
    return false;
}

// Strips the "(&X)" mnemonic marker for display: "セーブ(&S)" shows as "セーブ(S)".
std::string menu_label(const std::string& text) {
    std::string r;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '&' && i + 1 < text.size())) r += text[i];
    return r;
}

class SdlPlatform final : public Platform {
  public:
    ~SdlPlatform() override { shutdown(); }

    bool init(int scale, std::string& error) {
        // Only what is used: the pad subsystem comes with pad input (it costs start-up time).
        // Closing the window is a question to the player; SDL_QUIT then means a signal.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        sdl_up_ = true;
        scale_ = scale;
        return true;
    }

    // Clock
    uint64_t now_us() override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void sleep_us(uint64_t us) override {
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
    bool real_time() const override { return true; }

    bool open_window(const std::string& title, int width, int height) override {
        pic_w_ = width;
        pic_h_ = height;
        if (scale_ <= 0) {
            scale_ = 1;
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                while (width * (scale_ + 1) <= usable.w &&
                       height * (scale_ + 1) + kMenuBarHeight + 40 <= usable.h)
                    ++scale_;
            }
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * scale_, height * scale_ + kMenuBarHeight,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return false;
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        font_loaded_ = menu_font_.load();
        ImGui::StyleColorsLight();
        ImGui_ImplSDL2_InitForSDLRenderer(window_);
        // Without a GPU, draw straight into the window's surface and send only the
        // changed part of it to the display server (SDL_RENDER_DRIVER still chooses).
        surface_mode_ = !has_gpu_device() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        // The first picture is drawn by the first present: every redraw before it would
        // only delay it (the first one costs the display server most).
        return make_renderer();
    }

    // The renderer, the picture's texture and ImGui's drawing on them. In surface mode
    // they live on the window's surface, which a change of size replaces.
    bool make_renderer() {
        drop_renderer();
        if (surface_mode_) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (SDL_Surface* surface = SDL_GetWindowSurface(window_))
                renderer_ = SDL_CreateSoftwareRenderer(surface);
            if (!renderer_) surface_mode_ = false;
        }
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) return false;
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, pic_w_, pic_h_);
        if (!texture_) return false;
        if (!shown_.empty()) SDL_UpdateTexture(texture_, nullptr, shown_.data(), pic_w_ * 4);
        ImGui_ImplSDLRenderer_Init(renderer_);
        imgui_up_ = true;
        return true;
    }

    void drop_renderer() {
        if (imgui_up_) ImGui_ImplSDLRenderer_Shutdown();
        imgui_up_ = false;
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
    }

    void close_window() override { shutdown_window(); }

    bool poll_event(InputEvent& out) override {
        SDL_Event e;
        bool any = false;
        while (pending_.empty() && SDL_PollEvent(&e)) {
            if (imgui_up_) ImGui_ImplSDL2_ProcessEvent(&e);
            any = menu_may_change(e) || any;
            translate(e);
        }
        if (any || (full_redraw_ && presented_)) render();
        if (pending_.empty()) return false;
        out = pending_.front();
        pending_.pop_front();
        return true;
    }

    bool active() override {
        if (!window_) return false;
        const Uint32 f = SDL_GetWindowFlags(window_);
        return (f & SDL_WINDOW_INPUT_FOCUS) && !(f & SDL_WINDOW_MINIMIZED);
    }

    void present(const uint32_t* pixels, int width, int height, Rect area) override {
        if (!texture_ || !pixels || width != pic_w_ || height != pic_h_) return;
        SDL_Rect r{std::max(0, area.x), std::max(0, area.y), 0, 0};
        r.w = std::min(width, area.x + area.w) - r.x;
        r.h = std::min(height, area.y + area.h) - r.y;
        if (r.w <= 0 || r.h <= 0) return;
        // Screens that copy the same area to the window every tick (buttons, icons) would
        // cost a whole window redraw each time: redraw only when a pixel changed.
        if (shown_.size() != static_cast<size_t>(width) * height)
            shown_.assign(static_cast<size_t>(width) * height, 1);
        bool changed = false;
        for (int y = r.y; y < r.y + r.h; ++y) {
            const size_t at = static_cast<size_t>(y) * width + r.x;
            const size_t bytes = static_cast<size_t>(r.w) * 4;
            if (std::memcmp(&shown_[at], pixels + at, bytes) != 0) {
                std::memcpy(&shown_[at], pixels + at, bytes);
                changed = true;
            }
        }
        if (!changed && !full_redraw_) return;
        presented_ = true;
        SDL_UpdateTexture(texture_, &r, pixels + static_cast<size_t>(r.y) * width + r.x, width * 4);
        if (surface_mode_ && !menu_open_ && !full_redraw_)
            present_part(r);
        else
            render();
    }

    bool set_fullscreen(bool on) override {
        if (!window_) return false;
        // Every redraw is a round trip to the display server: none when nothing changes.
        if (on == fullscreen_ && menu_visible_ == !on) return true;
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            return false;
        fullscreen_ = on;
        menu_visible_ = !on;
        if (surface_mode_) make_renderer();  // the old surface has gone with the old size
        full_redraw_ = true;
        return true;
    }
    bool fullscreen() const override { return fullscreen_; }
    void set_menu(const std::vector<MenuView>* menus) override {
        menus_ = menus;
        full_redraw_ = true;
    }
    void set_menu_visible(bool shown) override {
        if (shown == menu_visible_) return;
        menu_visible_ = shown;
        full_redraw_ = true;
    }

    MessageBoxResult message_box(const std::string& text, const std::string& caption,
                                 MessageBoxKind kind) override {
        SDL_MessageBoxButtonData ok[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
             "OK"}};
        SDL_MessageBoxButtonData yesno[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "いいえ(N)"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい(Y)"}};
        SDL_MessageBoxData data{};
        data.flags =
            kind == MessageBoxKind::Ok ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
        data.window = window_;
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = kind == MessageBoxKind::Ok ? 1 : 2;
        data.buttons = kind == MessageBoxKind::Ok ? ok : yesno;
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) pressed = kind == MessageBoxKind::Ok ? 0 : 2;
        // The box took the keyboard: whatever was held is released now.
        flush_input();
        if (kind == MessageBoxKind::Ok) return MessageBoxResult::Ok;
        return pressed == 1 ? MessageBoxResult::Yes : MessageBoxResult::No;
    }

    void show_cursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
    void warp_cursor(int x, int y) override {
        if (!window_) return;
        const SDL_Rect d = picture_rect();
        SDL_WarpMouseInWindow(window_, d.x + x * d.w / pic_w_, d.y + y * d.h / pic_h_);
    }

    bool open_audio(AudioSource* source, int rate) override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        audio_up_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlPlatform::audio_callback;
        want.userdata = this;
        source_ = source;
        audio_dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_dev_ == 0) {
            source_ = nullptr;
            return false;
        }
        SDL_PauseAudioDevice(audio_dev_, 0);
        return true;
    }

    void close_audio() override {
        if (audio_dev_) SDL_CloseAudioDevice(audio_dev_);
        audio_dev_ = 0;
        source_ = nullptr;
    }

    bool open_url(const std::string& url) override {
        const char* argv[] = {"xdg-open", url.c_str(), nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv),
                         environ) != 0)
            return false;
        // Reap it in the background so it leaves no zombie.
        std::thread([pid] {
            int status;
            waitpid(pid, &status, 0);
        }).detach();
        return true;
    }

  private:
    static void audio_callback(void* self, Uint8* stream, int len) {
        auto* p = static_cast<SdlPlatform*>(self);
        const size_t frames = static_cast<size_t>(len) / 4;
        if (p->source_)
            p->source_->render(reinterpret_cast<int16_t*>(stream), frames);
        else
            std::fill(stream, stream + len, 0);
    }

    int menu_height() const { return (menus_ && menu_visible_) ? kMenuBarHeight : 0; }

    // Where the picture lies in the window: below the menu bar in a window; scaled by a
    // whole factor and centred in full screen (leaving room for the bar when it shows).
    SDL_Rect picture_rect() const {
        int ww = 0, wh = 0;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &ww, &wh);
        if (!fullscreen_) {
            const int top = menus_ ? kMenuBarHeight : 0;
            const int s = std::max(1, std::min(ww / pic_w_, (wh - top) / pic_h_));
            return SDL_Rect{(ww - pic_w_ * s) / 2, top, pic_w_ * s, pic_h_ * s};
        }
        const double s =
            std::min(static_cast<double>(ww) / pic_w_, static_cast<double>(wh) / pic_h_);
        const int w = static_cast<int>(pic_w_ * s), h = static_cast<int>(pic_h_ * s);
        return SDL_Rect{(ww - w) / 2, (wh - h) / 2, w, h};
    }

    void to_picture(int wx, int wy, int& x, int& y) const {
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

    void push(InputEvent ev) { pending_.push_back(ev); }

    void translate(const SDL_Event& e) {
        InputEvent ev;
        const bool imgui_mouse = imgui_up_ && ImGui::GetIO().WantCaptureMouse;
        switch (e.type) {
            case SDL_QUIT:  // only from a signal: the window's close box comes as its event
                ev.type = InputEvent::Type::Terminate;
                push(ev);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.type = InputEvent::Type::FocusGained;
                    push(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    flush_input();
                    ev.type = InputEvent::Type::FocusLost;
                    push(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    ev.type = InputEvent::Type::CloseRequested;
                    push(ev);
                }  // exposure and size: poll_event redraws
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                const int code = vk_from_sdl(e.key.keysym.sym);
                if (!code) break;
                ev.type =
                    e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                ev.vk = code;
                ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                ev.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
                push(ev);
                break;
            }
            case SDL_MOUSEMOTION:
                ev.type = InputEvent::Type::MouseMove;
                to_picture(e.motion.x, e.motion.y, ev.x, ev.y);
                push(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT)
                    break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down && imgui_mouse) break;  // a click on the menu bar is the menu's
                ev.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
                ev.vk = e.button.button == SDL_BUTTON_LEFT ? vk::LButton : vk::RButton;
                to_picture(e.button.x, e.button.y, ev.x, ev.y);
                push(ev);
                break;
            }
            default:
                break;
        }
    }

    // Key and button releases the program will not see (a modal box, focus loss).
    void flush_input() {
        for (int code : {int(vk::LButton), int(vk::RButton), int(vk::Return), int(vk::Space),
                         int(vk::Shift), int(vk::Control), int(vk::Menu)}) {
            InputEvent ev;
            ev.type = code <= vk::RButton ? InputEvent::Type::MouseUp : InputEvent::Type::KeyUp;
            ev.vk = code;
            push(ev);
        }
    }

    void draw_menu() {
        if (!menus_ || !menu_visible_) return;
        menu_open_ = false;
        if (!ImGui::BeginMainMenuBar()) return;
        for (const auto& m : *menus_) {
            if (!ImGui::BeginMenu(menu_label(m.title).c_str())) continue;
            menu_open_ = true;
            for (const auto& item : m.items) {
                if (item.command == 0) {
                    ImGui::Separator();
                    continue;
                }
                if (ImGui::MenuItem(menu_label(item.text).c_str(),
                                    item.shortcut.empty() ? nullptr : item.shortcut.c_str(),
                                    item.checked, item.enabled)) {
                    InputEvent ev;
                    ev.type = InputEvent::Type::Command;
                    ev.command = item.command;
                    push(ev);
                }
            }
            ImGui::EndMenu();
        }
        ImGui::EndMainMenuBar();
    }

    // Surface mode: the changed rectangle alone, scaled onto the window's surface.
    void present_part(const SDL_Rect& r) {
        const SDL_Rect d = picture_rect();
        const int x0 = d.x + r.x * d.w / pic_w_, x1 = d.x + (r.x + r.w) * d.w / pic_w_;
        const int y0 = d.y + r.y * d.h / pic_h_, y1 = d.y + (r.y + r.h) * d.h / pic_h_;
        const SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderCopy(renderer_, texture_, &r, &to);
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, &to, 1);
    }

    // Whether an event may change what the menu bar shows: the pointer over the bar or
    // leaving it, anything while a menu is open, and the window shown again or resized.
    bool menu_may_change(const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && surface_mode_) make_renderer();
            return e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                   e.window.event == SDL_WINDOWEVENT_LEAVE;
        }
        if (menu_open_) return true;
        int y = -1;
        if (e.type == SDL_MOUSEMOTION) y = e.motion.y;
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) y = e.button.y;
        if (y < 0) return false;
        const bool over_bar = y < menu_height();
        const bool was = pointer_over_bar_;
        pointer_over_bar_ = over_bar;
        return over_bar || was;
    }

    void render() {
        if (!renderer_ || !texture_) return;
        full_redraw_ = false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect d = picture_rect();
        SDL_RenderCopy(renderer_, texture_, nullptr, &d);
        if (imgui_up_) {
            update_menu_font();
            ImGui_ImplSDLRenderer_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            draw_menu();
            ImGui::Render();
            ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        }
        if (surface_mode_) {
            SDL_RenderFlush(renderer_);
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_RenderPresent(renderer_);
        }
    }

    void update_menu_font() {
        if (!font_loaded_) return;
        if (menus_ && menu_visible_)
            for (const auto& m : *menus_) {
                menu_font_.require(m.title);
                for (const auto& item : m.items) menu_font_.require(item.text);
            }
        if (menu_font_.rebuild_if_needed()) ImGui_ImplSDLRenderer_DestroyFontsTexture();
    }

    void shutdown_window() {
        drop_renderer();
        if (ImGui::GetCurrentContext()) {
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    void shutdown() {
        close_audio();
        shutdown_window();
        if (sdl_up_) SDL_Quit();
        sdl_up_ = false;
    }

    bool sdl_up_ = false, imgui_up_ = false, audio_up_ = false;
    int scale_ = 0;
    int pic_w_ = 640, pic_h_ = 480;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool fullscreen_ = false;
    bool menu_visible_ = true;
    bool surface_mode_ = false;      // drawing into the window surface, no GPU
    bool full_redraw_ = true;        // the whole window is to be drawn at the next chance
    bool presented_ = false;         // the program has shown a picture
    bool menu_open_ = false;         // a menu of the bar was open in the last frame
    bool pointer_over_bar_ = false;  // the pointer was over the menu bar
    std::vector<uint32_t> shown_;    // the picture as last sent to the texture
    MenuFont menu_font_;
    bool font_loaded_ = false;
    const std::vector<MenuView>* menus_ = nullptr;
    std::deque<InputEvent> pending_;
    SDL_AudioDeviceID audio_dev_ = 0;
    AudioSource* source_ = nullptr;
};

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(int scale, std::string& error) {
    auto p = std::make_unique<SdlPlatform>();
    if (!p->init(scale, error)) return nullptr;
    return p;
}

}  // namespace lv::platform
