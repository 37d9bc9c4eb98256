#include "platform/sdl/sdl_imgui_layer.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <cfloat>

namespace lv::platform {

namespace {

// ImGui's number for an SDL button (left, right, middle), or -1.
int imgui_button(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

SdlImGuiLayer::~SdlImGuiLayer() {
    close();
}

void SdlImGuiLayer::open(SDL_Window* window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    context_up_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // A dialog left open is drawn only when something changes: a blinking cursor would need
    // a frame twice a second.
    io.ConfigInputTextCursorBlink = false;
    font_loaded_ = font_.load();
    ImGui::StyleColorsLight();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    // The input method stays off while the game runs; an edit that takes the keyboard
    // turns it on.
    SDL_StopTextInput();
    text_input_ = false;
}

void SdlImGuiLayer::close() {
    detach_renderer();
    if (!context_up_) return;
    if (text_input_) SDL_StopTextInput();
    text_input_ = false;
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    context_up_ = false;
}

void SdlImGuiLayer::attach_renderer(SDL_Renderer* renderer) {
    detach_renderer();
    if (!context_up_ || !renderer) return;
    ImGui_ImplSDLRenderer_Init(renderer);
    renderer_ = renderer;
    ++renderer_generation_;
    renderer_up_ = true;
}

void SdlImGuiLayer::detach_renderer() {
    if (renderer_up_) ImGui_ImplSDLRenderer_Shutdown();
    renderer_up_ = false;
    renderer_ = nullptr;
    ++renderer_generation_;
}

void SdlImGuiLayer::process_event(const SDL_Event& e) {
    if (!renderer_up_) return;
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
        // This ImGui does not show what the input method composes: the layer draws it.
        case SDL_TEXTEDITING:
            composition_ = e.edit.text;
            require(composition_);
            break;
        case SDL_TEXTINPUT:
            composition_.clear();
            require(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The modifiers as they were with this key, not as they are by now.
            ImGuiIO& io = ImGui::GetIO();
            const Uint16 mod = e.key.keysym.mod;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            io.KeySuper = (mod & KMOD_GUI) != 0;
            break;
        }
        case SDL_MOUSEMOTION:
            pointer_known_ = true;
            pointer_x_ = e.motion.x;
            pointer_y_ = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            pointer_known_ = true;
            pointer_x_ = e.button.x;
            pointer_y_ = e.button.y;
            const int b = imgui_button(e.button.button);
            if (b < 0) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                buttons_held_ |= 1u << b;
                buttons_pressed_ |= 1u << b;
            } else {
                buttons_held_ &= ~(1u << b);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_known_ = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) buttons_held_ = 0;
            break;
        default:
            break;
    }
}

void SdlImGuiLayer::require(std::string_view utf8) {
    if (font_loaded_) font_.require(utf8);
}

void SdlImGuiLayer::begin_frame() {
    if (font_loaded_ && font_.rebuild_if_needed()) ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // ImGui sees the pointer and buttons the events have told so far; a press shorter
    // than a frame still counts as held in the frame after it.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer_known_
                      ? ImVec2(static_cast<float>(pointer_x_), static_cast<float>(pointer_y_))
                      : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = ((buttons_held_ | buttons_pressed_) >> b) & 1u;
    // A press already released: ImGui sees the release (a menu item's pick) next frame.
    release_pending_ = (buttons_pressed_ & ~buttons_held_) != 0;
    buttons_pressed_ = 0;
    ImGui::NewFrame();
    popups_at_begin_ = ImGui::GetCurrentContext()->OpenPopupStack.Size;
}

void SdlImGuiLayer::end_frame() {
    draw_composition();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    // One more frame when this one cannot be the last word: ImGui keeps a window it has
    // just opened (a menu, a popup) hidden while it measures it, still draws a popup that
    // closed during the frame, and sees a press already released only as held. A window
    // drawn only on events would show that until the next one. A window hidden for good
    // (under a collapsed one) asks for no more than two frames.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    bool held = false;
    for (const ImGuiWindow* w : g.Windows)
        held = held || (w->Active &&
                        (w->HiddenFramesCannotSkipItems > 0 || w->HiddenFramesCanSkipItems > 0));
    held_frames_ = held ? held_frames_ + 1 : 0;
    const bool popup_closed = g.OpenPopupStack.Size < popups_at_begin_;
    wants_another_frame_ = (held && held_frames_ <= 2) || popup_closed || release_pending_;

    const bool want = ImGui::GetIO().WantTextInput;
    if (want != text_input_) {
        if (want) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
            composition_.clear();
        }
        text_input_ = want;
    }
    // The input method's candidate window opens at the edit's caret.
    const ImVec2 caret = ImGui::GetCurrentContext()->PlatformImePos;
    if (text_input_ && caret.x != FLT_MAX) {
        SDL_Rect r{static_cast<int>(caret.x), static_cast<int>(caret.y), 1,
                   static_cast<int>(ImGui::GetFontSize())};
        SDL_SetTextInputRect(&r);
    }
}

// The composed text at the caret, underlined, over everything else.
void SdlImGuiLayer::draw_composition() {
    if (composition_.empty() || !ImGui::GetIO().WantTextInput) return;
    const ImVec2 at = ImGui::GetCurrentContext()->PlatformImePos;
    if (at.x == FLT_MAX) return;
    const ImVec2 size = ImGui::CalcTextSize(composition_.c_str());
    const ImVec2 end(at.x + size.x + 4, at.y + size.y + 2);
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(at, end, IM_COL32(255, 255, 240, 255));
    dl->AddRect(at, end, IM_COL32(96, 96, 96, 255));
    dl->AddText(ImVec2(at.x + 2, at.y + 1), IM_COL32(0, 0, 0, 255), composition_.c_str());
    dl->AddLine(ImVec2(at.x + 2, end.y - 2), ImVec2(end.x - 2, end.y - 2), IM_COL32(0, 0, 0, 255));
}

}  // namespace lv::platform
