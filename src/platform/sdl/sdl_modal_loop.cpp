#include "platform/sdl/sdl_modal_loop.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/dialog_keys.h"
#include "platform/sdl/sdl_dialog_view.h"
#include "platform/sdl/sdl_message_box_view.h"

namespace lv::platform {

namespace {

constexpr Uint32 kFrameMs = 16;
constexpr ImU32 kDim = IM_COL32(0, 0, 0, 96);

}  // namespace

// A layer is on the stack exactly as long as its loop runs, also when a model's action
// throws.
class SdlModalLoop::Scope {
  public:
    Scope(SdlModalLoop& loop, SdlModalLayer* layer) : loop_(loop) { loop_.push(layer); }
    ~Scope() { loop_.pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    SdlModalLoop& loop_;
};

SdlModalLoop::SdlModalLoop(SdlImGuiLayer& imgui, SdlEventQueue& events,
                           std::function<void()> redraw,
                           std::function<void(const SDL_Event&)> window_event)
    : imgui_(imgui),
      events_(events),
      redraw_(std::move(redraw)),
      window_event_(std::move(window_event)) {}

bool SdlModalLoop::next_event(SDL_Event& e) {
    if (background_check_) background_check_();
    if (!carry_.empty()) {
        e = carry_.front();
        carry_.pop_front();
        return true;
    }
    return SDL_PollEvent(&e) != 0;
}

SdlModalLoop::Ending SdlModalLoop::pump() {
    events_seen_ = false;
    std::vector<SDL_Scancode> keys_down;
    Uint32 buttons_down = 0;
    bool moved = false;
    Ending ending = Ending::None;
    SDL_Event e;
    while (next_event(e)) {
        const bool key_again =
            e.type == SDL_KEYUP &&
            std::find(keys_down.begin(), keys_down.end(), e.key.keysym.scancode) != keys_down.end();
        const bool button_again = (e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEBUTTONDOWN) &&
                                  (buttons_down & SDL_BUTTON(e.button.button)) != 0;
        // ImGui takes a press only on an item the pointer was over in the frame before.
        const bool moved_then_pressed = e.type == SDL_MOUSEBUTTONDOWN && moved;
        if (key_again || button_again || moved_then_pressed) {
            carry_.push_front(e);
            break;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) keys_down.push_back(e.key.keysym.scancode);
        if (e.type == SDL_MOUSEBUTTONDOWN) buttons_down |= SDL_BUTTON(e.button.button);
        if (e.type == SDL_MOUSEMOTION) moved = true;
        events_seen_ = true;
        // The pad is read by the dialog (the settings dialog's pad page), not by ImGui.
        if (events_.translate_pad(e)) continue;
        imgui_.process_event(e);
        if (e.type == SDL_QUIT) {
            terminate_pending_ = true;
            ending = Ending::Terminate;
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && ending == Ending::None)
                ending = Ending::Close;
            else
                window_event_(e);
        }
    }
    return ending;
}

void SdlModalLoop::frame() {
    input_frame_ = true;
    redraw_();
    input_frame_ = false;
}

bool SdlModalLoop::input_wants_frame() const {
    // A held button repeats (spin arrows) and a drag moves without events of its own.
    return events_seen_ || !carry_.empty() || imgui_.wants_another_frame() ||
           ImGui::IsAnyMouseDown();
}

void SdlModalLoop::wait() {
    // Woken early by the player's input; otherwise about 60 frames a second.
    if (carry_.empty()) SDL_WaitEventTimeout(nullptr, static_cast<int>(kFrameMs));
}

void SdlModalLoop::push(SdlModalLayer* layer) {
    stack_.push_back(layer);
}

void SdlModalLoop::pop() {
    stack_.pop_back();
    if (!stack_.empty()) return;
    // The keys and buttons of the dialog do not reach the game; a close or a signal that
    // came meanwhile does, now.
    events_.flush_input();
    InputEvent ev;
    if (close_pending_) {
        ev.type = InputEvent::Type::CloseRequested;
        events_.push(ev);
    }
    if (terminate_pending_) {
        ev.type = InputEvent::Type::Terminate;
        events_.push(ev);
    }
    close_pending_ = terminate_pending_ = false;
    redraw_();  // the picture without the dialog
}

int SdlModalLoop::run_dialog(Dialog& dialog) {
    SdlDialogView view(dialog, imgui_);
    const Scope scope(*this, &view);
    // What the last frame showed: the model's own changes (a pad press on the pad page, a
    // box it answered) are drawn once, and an idle dialog is not drawn at all.
    std::optional<DialogView> drawn;
    while (!dialog.result()) {
        const Ending ending = pump();
        if (ending == Ending::Close) close_pending_ = true;
        if (ending != Ending::None || terminate_pending_) {
            dialog.notify(kIdCancel, Notification::Pressed, 0, "");
            break;
        }
        if (!drawn || input_wants_frame() || dialog.view() != *drawn) {
            frame();
            drawn = dialog.view();
        }
        // The model hears the actions after the frame: it may open a box of its own.
        for (const DialogAction& a : view.take_actions()) {
            dialog.notify(a.control, a.what, a.value, a.text);
            if (dialog.result() || terminate_pending_) break;
        }
        if (dialog.result() || terminate_pending_) continue;
        dialog.frame();
        wait();
    }
    // A model that does not take the cancel still ends: the program is closing.
    return dialog.result().value_or(kIdCancel);
}

MessageBoxResult SdlModalLoop::message_box(const std::string& text, const std::string& caption,
                                           MessageBoxKind kind) {
    SdlMessageBoxView box(text, caption, kind);
    const Scope scope(*this, &box);
    // A signal ends the program in order: nobody is there to answer, so the box takes
    // the answer that changes nothing.
    bool drawn = false;
    while (!box.answer() && !terminate_pending_) {
        pump();
        if (terminate_pending_) break;
        if (!drawn || input_wants_frame()) {
            frame();
            drawn = true;
        }
        if (!box.answer()) wait();
    }
    return box.answer().value_or(safe_answer(kind));
}

void SdlModalLoop::require_glyphs() {
    for (SdlModalLayer* layer : stack_) layer->require_glyphs(imgui_);
}

void SdlModalLoop::draw_layers() {
    if (stack_.empty()) return;
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), size, kDim);
    for (size_t i = 0; i < stack_.size(); ++i)
        stack_[i]->draw(input_frame_ && i + 1 == stack_.size());
}

}  // namespace lv::platform
