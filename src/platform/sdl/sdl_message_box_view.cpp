/*
 * Draws one message box into the current ImGui frame and records the player's answer from its
 * buttons or from Enter, Escape, Y and N. The constructor gives each box its own window id.
 * require_glyphs has to run before the frame begins so the font holds the texts and both Yes/No
 * labels. Each draw centres and sizes the window, takes focus when the box takes input, draws the
 * button row, and reads keys only if no button answered that frame.
 */
#include "platform/sdl/sdl_message_box_view.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <utility>

#include "platform/dialog_keys.h"

namespace lv::platform {

namespace {

constexpr const char* kOk = "OK";
constexpr const char* kYes = "はい(Y)";
constexpr const char* kNo = "いいえ(N)";
constexpr float kButtonWidth = 88.0f;
constexpr float kMinWidth = 220.0f;

bool pressed(ImGuiKey key) {
    // No repeat: a held key answers once, not again on every auto-repeat.
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

}  // namespace

SdlMessageBoxView::SdlMessageBoxView(std::string text, std::string caption, MessageBoxKind kind)
    : text_(std::move(text)), caption_(std::move(caption)), kind_(kind) {
    // The caption is shown; what follows "###" names the window, one per box.
    window_id_ = caption_ + "###box" + std::to_string(reinterpret_cast<uintptr_t>(this));
}

void SdlMessageBoxView::require_glyphs(SdlImGuiLayer& imgui) const {
    imgui.require(text_);
    imgui.require(caption_);
    // Both labels go into the font whatever the kind, so the box's font needs do not depend on its
    // kind.
    imgui.require(kYes);
    imgui.require(kNo);
}

void SdlMessageBoxView::draw(bool takes_input) {
    const ImGuiIO& io = ImGui::GetIO();
    // The 0.5 pivot puts the window's centre at the display's centre, on every frame.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Example: on a 640x480 display the box grows with its text up to 624x464, never narrower than
    // 220.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMinWidth, 0),
                                        ImVec2(std::max(kMinWidth, io.DisplaySize.x - 16.0f),
                                               std::max(80.0f, io.DisplaySize.y - 16.0f)));
    // Focus is taken on the first frame, and again whenever no ImGui window has it, so the keys
    // reach this box.
    if (takes_input && (first_frame_ || !ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow)))
        ImGui::SetNextWindowFocus();
    first_frame_ = false;
    ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    // A box under another one is drawn but ignores the pointer.
    if (!takes_input) flags |= ImGuiWindowFlags_NoInputs;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18, 12));
    ImGui::Begin(window_id_.c_str(), nullptr, flags);
    ImGui::PopStyleVar();
    ImGui::TextUnformatted(text_.c_str());
    ImGui::Dummy(ImVec2(0, 6));

    // The buttons in a row in the middle.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const int count = kind_ == MessageBoxKind::Ok ? 1 : 2;
    const float row = kButtonWidth * count + spacing * (count - 1);
    const float avail = ImGui::GetContentRegionAvail().x;
    // Example: two buttons with spacing 8 make a row of 184; with 300 available the cursor moves
    // right by 58.
    if (avail > row) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - row) * 0.5f);
    if (kind_ == MessageBoxKind::Ok) {
        if (button(kOk, true, kButtonWidth, takes_input)) answer_ = MessageBoxResult::Ok;
    } else {
        if (button(kYes, true, kButtonWidth, takes_input)) answer_ = MessageBoxResult::Yes;
        ImGui::SameLine();
        if (button(kNo, false, kButtonWidth, takes_input)) answer_ = MessageBoxResult::No;
    }
    if (takes_input && !answer_) keys();
    ImGui::End();
}

// The default button has a frame, as the one Enter presses.
bool SdlMessageBoxView::button(const char* label, bool is_default, float width, bool takes_input) {
    if (is_default) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    const bool hit = ImGui::Button(label, ImVec2(width, 0));
    if (is_default) ImGui::PopStyleVar();
    return hit && takes_input;
}

void SdlMessageBoxView::keys() {
    std::optional<BoxKey> key;
    // Only one key counts per frame, in this order: Enter, Escape, Y, N.
    if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter))
        key = BoxKey::Enter;
    else if (pressed(ImGuiKey_Escape))
        key = BoxKey::Escape;
    else if (ImGui::IsKeyPressed(SDL_SCANCODE_Y, false))
        key = BoxKey::Yes;
    else if (ImGui::IsKeyPressed(SDL_SCANCODE_N, false))
        key = BoxKey::No;
    if (key) answer_ = box_key_answer(kind_, *key);
}

}  // namespace lv::platform
