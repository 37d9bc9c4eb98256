// The real back-end, composed of its parts: the window that shows the picture, the queue
// of input events, the Dear ImGui menu bar over the picture and the sound device; message
// boxes, the cursor and the wall clock. Only this folder sees SDL and ImGui.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_event_queue.h"
#include "platform/sdl/sdl_menu_bar.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl_platform_factory.h"
#include "platform/system_clock.h"

extern char** environ;

namespace lv::platform {

namespace {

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

    uint64_t now_us() override { return clock_.now_us(); }
    void sleep_us(uint64_t us) override { clock_.sleep_us(us); }
    bool real_time() const override { return clock_.real_time(); }

    bool open_window(const std::string& title, int width, int height) override {
        if (!window_.open(title, width, height, scale_, SdlMenuBar::kHeight)) return false;
        menu_bar_.open(window_.window());
        // The first picture is drawn by the first present: every redraw before it would
        // only delay it (the first one costs the display server most).
        return make_renderer();
    }

    void close_window() override { shutdown_window(); }

    bool poll_event(InputEvent& out) override {
        SDL_Event e;
        bool redraw = false;
        while (events_.empty() && SDL_PollEvent(&e)) {
            menu_bar_.process_event(e);
            if (e.type == SDL_WINDOWEVENT) {
                const auto what = e.window.event;
                if (what == SDL_WINDOWEVENT_SIZE_CHANGED && window_.surface_mode()) make_renderer();
                redraw = redraw || what == SDL_WINDOWEVENT_EXPOSED ||
                         what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_LEAVE;
            } else {
                redraw = menu_bar_.may_change(e) || redraw;
            }
            events_.translate(e, window_, menu_bar_.has_mouse());
        }
        if (redraw || (full_redraw_ && presented_)) render();
        return events_.pop(out);
    }

    bool active() override { return window_.active(); }

    void present(const uint32_t* pixels, int width, int height, Rect area) override {
        SDL_Rect sent;
        if (!window_.update(pixels, width, height, area, full_redraw_, sent)) return;
        presented_ = true;
        if (window_.surface_mode() && !menu_bar_.menu_open() && !full_redraw_)
            window_.present_part(sent);
        else
            render();
    }

    bool set_fullscreen(bool on) override {
        if (!window_.is_open()) return false;
        // Every redraw is a round trip to the display server: none when nothing changes.
        if (on == window_.fullscreen() && menu_bar_.visible() == !on) return true;
        if (!window_.set_fullscreen(on)) return false;
        menu_bar_.set_visible(!on);
        if (window_.surface_mode()) make_renderer();  // the old surface went with the old size
        full_redraw_ = true;
        return true;
    }
    bool fullscreen() const override { return window_.fullscreen(); }
    void set_menu(const std::vector<MenuView>* menus) override {
        menu_bar_.set_menus(menus);
        window_.set_menu_room(menus ? SdlMenuBar::kHeight : 0);
        full_redraw_ = true;
    }
    void set_menu_visible(bool shown) override {
        if (shown == menu_bar_.visible()) return;
        menu_bar_.set_visible(shown);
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
        data.window = window_.window();
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = kind == MessageBoxKind::Ok ? 1 : 2;
        data.buttons = kind == MessageBoxKind::Ok ? ok : yesno;
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) pressed = kind == MessageBoxKind::Ok ? 0 : 2;
        // The box took the keyboard: whatever was held is released now.
        events_.flush_input();
        if (kind == MessageBoxKind::Ok) return MessageBoxResult::Ok;
        return pressed == 1 ? MessageBoxResult::Yes : MessageBoxResult::No;
    }

    // The window's dialog drawing is not built yet: a dialog ends at once, as cancelled.
    int run_dialog(Dialog&) override { return kIdCancel; }

    void show_cursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
    void warp_cursor(int x, int y) override { window_.warp_cursor(x, y); }

    bool open_audio(AudioSource* source, int rate) override { return audio_.open(source, rate); }
    void close_audio() override { audio_.close(); }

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
    // ImGui's renderer backend goes before the renderer and comes back after it.
    bool make_renderer() {
        menu_bar_.detach_renderer();
        if (!window_.make_renderer()) return false;
        menu_bar_.attach_renderer(window_.renderer());
        return true;
    }

    void render() {
        if (!window_.begin_redraw()) return;
        full_redraw_ = false;
        if (const int command = menu_bar_.draw()) {
            InputEvent ev;
            ev.type = InputEvent::Type::Command;
            ev.command = command;
            events_.push(ev);
        }
        window_.finish_redraw();
    }

    void shutdown_window() {
        menu_bar_.detach_renderer();
        window_.drop_renderer();
        menu_bar_.close();
        window_.close();
    }

    void shutdown() {
        audio_.close();
        shutdown_window();
        if (sdl_up_) SDL_Quit();
        sdl_up_ = false;
    }

    SystemClock clock_;
    bool sdl_up_ = false;
    int scale_ = 0;
    SdlWindow window_;
    SdlMenuBar menu_bar_;
    SdlEventQueue events_;
    SdlAudio audio_;
    bool full_redraw_ = true;  // the whole window is to be drawn at the next chance
    bool presented_ = false;   // the program has shown a picture
};

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(int scale, std::string& error) {
    auto p = std::make_unique<SdlPlatform>();
    if (!p->init(scale, error)) return nullptr;
    return p;
}

}  // namespace lv::platform
