// The real back-end, composed of its parts: the window that shows the picture, the queue
// of input events, Dear ImGui over the picture (the menu bar, modal dialogs and message
// boxes) and the sound device; the cursor and the wall clock. Only this folder sees SDL
// and ImGui.
#include <SDL.h>
#include <imgui.h>

#include <cstring>

#include "platform/browser.h"
#include "platform/front_request.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_event_queue.h"
#include "platform/sdl/sdl_imgui_layer.h"
#include "platform/sdl/sdl_menu_bar.h"
#include "platform/sdl/sdl_modal_loop.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/sdl/sdl_system_message_box.h"
#include "platform/sdl/sdl_tool_window.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl_platform_factory.h"
#include "platform/system_clock.h"

namespace lv::platform {

namespace {

class SdlPlatform final : public Platform {
  public:
    SdlPlatform()
        : modal_(
              imgui_, events_,
              [this] {
                  render();
                  audio_.tend(clock_.now_us() / 1000);
              },
              [this](const SDL_Event& e) { window_event(e); }),
          tool_(imgui_) {}
    ~SdlPlatform() override { shutdown(); }

    bool init(int scale, std::string& error) {
        // Closing the window is a question to the player; SDL_QUIT then means a signal.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        sdl_up_ = true;
        scale_ = scale;
        // Without joystick support the game runs with keyboard and mouse alone. The pad is
        // read in the background too, as the game's non-exclusive pad is.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (pads_.init()) events_.set_pads(&pads_);
        return true;
    }

    uint64_t now_us() override { return clock_.now_us(); }
    void sleep_us(uint64_t us) override { clock_.sleep_us(us); }
    bool real_time() const override { return clock_.real_time(); }

    bool open_window(const std::string& title, int width, int height) override {
        // A changed window title would otherwise turn to mojibake, and the window
        // manager's UTF-8 name would not be set at all.
        use_utf8_ctype();
        if (!window_.open(title, width, height, scale_, SdlMenuBar::kHeight)) return false;
        imgui_.open(window_.window());
        // The first picture is drawn by the first present: every redraw before it would
        // only delay it (the first one costs the display server most).
        return make_renderer();
    }

    void close_window() override { shutdown_window(); }

    void set_title(const std::string& title) override {
        if (window_.window()) SDL_SetWindowTitle(window_.window(), title.c_str());
    }
    void minimize_window() override {
        if (window_.window()) SDL_MinimizeWindow(window_.window());
    }
    void watch_front_requests(FrontRequestListener* listener) override {
        front_requests_ = listener;
        modal_.set_background_check([this] { check_front_requests(); });
    }
    void set_notice(const std::string& text) override {
        if (text == notice_) return;
        notice_ = text;
        full_redraw_ = true;
    }

    bool set_clipboard_text(const std::string& text) override {
        return SDL_SetClipboardText(text.c_str()) == 0;
    }

    bool poll_event(InputEvent& out) override {
        SDL_Event e;
        // Between ticks: the tool window's actions reach its model now.
        bool redraw = tool_.run(SDL_GetTicks64());
        while (events_.empty() && modal_.next_event(e)) {
            if (e.type == SDL_WINDOWEVENT) {
                const auto what = e.window.event;
                if (what == SDL_WINDOWEVENT_SIZE_CHANGED && window_.surface_mode()) make_renderer();
                redraw = redraw || what == SDL_WINDOWEVENT_EXPOSED ||
                         what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_LEAVE;
            }
            if (e.type != SDL_WINDOWEVENT || e.window.event == SDL_WINDOWEVENT_LEAVE)
                redraw = menu_bar_.may_change(e) || redraw;
            if (const SdlToolWindow::Claim claim = tool_.claim(e); claim.mine) {
                if (claim.frame_first) render();
                // What the game held is let go: the keys now type into the tool window.
                if (claim.gained_keyboard) events_.flush_input();
                imgui_.process_event(e);
                redraw = true;
                continue;
            }
            if (for_menu_bar(e)) imgui_.process_event(e);
            if (menu_escape(e)) {
                redraw = true;
                continue;
            }
            events_.translate(e, window_, menu_bar_.owns_pointer());
        }
        if (redraw || imgui_.wants_another_frame() || (full_redraw_ && presented_)) render();
        if (events_.pop(out)) return true;
        // Once a frame, when the queue has run dry (it asks the mixer under its lock).
        audio_.tend(clock_.now_us() / 1000);
        return false;
    }

    bool poll_pad_event(InputEvent& out) override { return events_.pop_pad(out); }
    std::vector<PadInfo> pads() override { return pads_.list(); }
    bool set_pad_vibration(int id, bool on) override { return pads_.set_vibration(id, on); }

    bool active() override { return window_.active(); }

    void present(const uint32_t* pixels, int width, int height, Rect area) override {
        SDL_Rect sent;
        if (!window_.update(pixels, width, height, area, full_redraw_, sent)) return;
        presented_ = true;
        if (window_.surface_mode() && !menu_bar_.menu_open() && !modal_.active() &&
            !tool_.is_open() && !full_redraw_)
            window_.present_part(sent);
        else
            render();
    }

    bool presented_picture(std::vector<uint32_t>& pixels, int& width, int& height) const override {
        if (window_.shown().empty()) return false;
        pixels = window_.shown();
        width = window_.picture_width();
        height = window_.picture_height();
        return true;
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
    // In full screen the bar is laid over the top rows of the screen. It comes with the
    // pointer on the screen's top few rows or on the black band above the picture: the very
    // top row alone is hard to hit, and impossible on a screen whose edge is a bezel.
    std::optional<BarPointer> menu_bar_pointer() const override {
        if (!window_.fullscreen()) return std::nullopt;
        constexpr int kTopRows = 3;
        const int y = menu_bar_.pointer_y();
        const bool at_top = y >= 0 && (y < kTopRows || y < window_.picture_origin().y);
        return BarPointer{at_top, (y >= 0 && y < SdlMenuBar::kHeight) || menu_bar_.menu_open()};
    }
    void set_menu_visible(bool shown) override {
        if (shown == menu_bar_.visible()) return;
        menu_bar_.set_visible(shown);
        full_redraw_ = true;
    }

    MessageBoxResult message_box(const std::string& text, const std::string& caption,
                                 MessageBoxKind kind) override {
        // Drawn in the window; the system's box only where ImGui cannot draw.
        if (imgui_.ready()) return modal_.message_box(text, caption, kind);
        const MessageBoxResult answer = system_message_box(window_.window(), text, caption, kind);
        // The box took the keyboard: whatever was held is released now.
        events_.flush_input();
        return answer;
    }

    // Without a window to draw in, a dialog cannot be shown: it ends as cancelled.
    int run_dialog(Dialog& dialog) override {
        if (!imgui_.ready()) return kIdCancel;
        return modal_.run_dialog(dialog);
    }

    bool open_tool_window(Dialog& dialog) override {
        if (!imgui_.ready()) return false;
        tool_.open(dialog, SDL_GetTicks64());
        return true;
    }
    void close_tool_window() override {
        if (!tool_.is_open()) return;
        tool_.close();
        full_redraw_ = true;
    }

    void show_cursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
    void warp_cursor(int x, int y) override { window_.warp_cursor(x, y); }

    bool open_audio(AudioSource* source, int rate) override { return audio_.open(source, rate); }
    void close_audio() override { audio_.close(); }

    bool open_url(const std::string& url) override { return open_in_browser(url); }

  private:
    // A second start asked for the window: restored when put away, then to the front.
    // Looked at ten times a second at most, as events are looked for.
    void check_front_requests() {
        const uint64_t now = SDL_GetTicks64();
        if (!front_requests_ || now < next_front_check_) return;
        next_front_check_ = now + 100;
        if (!front_requests_->take_requests() || !window_.window()) return;
        if (SDL_GetWindowFlags(window_.window()) & SDL_WINDOW_MINIMIZED)
            SDL_RestoreWindow(window_.window());
        SDL_RaiseWindow(window_.window());
    }

    // What ImGui hears while no dialog is open: the pointer, every release, and presses
    // that belong to the bar. ImGui sees input only at its next frame, which may be long
    // after: a click or key of the game kept till then would count as one on whatever
    // opens next.
    bool for_menu_bar(const SDL_Event& e) const {
        switch (e.type) {
            case SDL_MOUSEMOTION:
            case SDL_WINDOWEVENT:
            case SDL_MOUSEBUTTONUP:
            case SDL_KEYUP:
                return true;
            case SDL_MOUSEBUTTONDOWN:
                return menu_bar_.owns_pointer();
            default:
                return false;
        }
    }

    // Escape closes an open menu of the bar, and only that: neither its press nor its
    // release reaches the game.
    bool menu_escape(const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
        if (e.key.keysym.sym != SDLK_ESCAPE) return false;
        if (e.type == SDL_KEYDOWN && menu_bar_.menu_open()) {
            menu_bar_.close_menu();
            escape_to_menu_ = true;
            return true;
        }
        if (e.type == SDL_KEYUP && escape_to_menu_) {
            escape_to_menu_ = false;
            return true;
        }
        return escape_to_menu_;  // its key repeats
    }

    // The window's events while a modal loop runs: focus still reaches the game, and the
    // surface follows the window's size.
    void window_event(const SDL_Event& e) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_.surface_mode())
            make_renderer();
        events_.translate(e, window_, false);
    }

    // ImGui's renderer backend goes before the renderer and comes back after it.
    bool make_renderer() {
        imgui_.detach_renderer();
        if (!window_.make_renderer()) return false;
        imgui_.attach_renderer(window_.renderer());
        return true;
    }

    // The whole window: the picture, then one ImGui frame with the menu bar and whatever
    // modal dialog or box is open.
    void render() {
        if (!window_.begin_redraw()) return;
        full_redraw_ = false;
        if (imgui_.ready()) {
            menu_bar_.require_glyphs(imgui_);
            if (!notice_.empty()) imgui_.require(notice_);
            modal_.require_glyphs();
            tool_.require_glyphs(imgui_);
            imgui_.begin_frame();
            const bool was_open = menu_bar_.menu_open();
            const int command = menu_bar_.draw(!modal_.active());
            if (menu_bar_.menu_open() && !was_open) {
                InputEvent ev;
                ev.type = InputEvent::Type::MenuEntered;
                events_.push(ev);
            }
            if (command) {
                InputEvent ev;
                ev.type = InputEvent::Type::Command;
                ev.command = command;
                events_.push(ev);
            }
            if (!notice_.empty()) draw_notice();
            tool_.draw(!modal_.active());
            tool_.frame_drawn();
            modal_.draw_layers();
            imgui_.end_frame();
        }
        window_.finish_redraw();
    }

    // The notice in a small box at the picture's top-left corner: over the picture on the
    // window only, never in the picture itself (nor in a screenshot).
    void draw_notice() {
        constexpr float kInset = 8;
        const SDL_Point origin = window_.picture_origin();
        ImGui::SetNextWindowPos(ImVec2(origin.x + kInset, origin.y + kInset));
        ImGui::SetNextWindowBgAlpha(0.75f);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(16, 16, 16, 255));
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
        ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(255, 255, 255, 96));
        constexpr ImGuiWindowFlags kFlags =
            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
            ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
            ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoSavedSettings;
        if (ImGui::Begin("##notice", nullptr, kFlags)) ImGui::TextUnformatted(notice_.c_str());
        ImGui::End();
        ImGui::PopStyleColor(3);
    }

    void shutdown_window() {
        tool_.close();
        imgui_.detach_renderer();
        window_.drop_renderer();
        imgui_.close();
        window_.close();
    }

    void shutdown() {
        audio_.close();
        events_.set_pads(nullptr);
        pads_.shutdown();
        shutdown_window();
        if (sdl_up_) SDL_Quit();
        sdl_up_ = false;
    }

    SystemClock clock_;
    bool sdl_up_ = false;
    int scale_ = 0;
    SdlWindow window_;
    SdlImGuiLayer imgui_;
    SdlMenuBar menu_bar_;
    SdlPads pads_;
    SdlEventQueue events_;
    SdlModalLoop modal_;
    SdlToolWindow tool_;
    SdlAudio audio_;
    bool escape_to_menu_ = false;  // an Escape that closed a menu is still down
    std::string notice_;           // shown over the picture while not empty
    FrontRequestListener* front_requests_ = nullptr;
    uint64_t next_front_check_ = 0;  // SDL ticks
    bool full_redraw_ = true;        // the whole window is to be drawn at the next chance
    bool presented_ = false;         // the program has shown a picture
};

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(int scale, std::string& error) {
    auto p = std::make_unique<SdlPlatform>();
    if (!p->init(scale, error)) return nullptr;
    return p;
}

}  // namespace lv::platform
