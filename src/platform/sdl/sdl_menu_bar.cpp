#include "platform/sdl/sdl_menu_bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <string>

namespace lv::platform {

namespace {

// Strips the "(&X)" mnemonic marker for display: "セーブ(&S)" shows as "セーブ(S)".
std::string menu_label(const std::string& text) {
    std::string r;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '&' && i + 1 < text.size())) r += text[i];
    return r;
}

// A separator line on whole pixels. ImGui's own is a one-pixel line at the bar's half-pixel
// padding, which the software renderer cuts into two pieces at different heights.
void draw_separator() {
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float gap = ImGui::GetStyle().ItemSpacing.y;
    const float y = std::floor(ImGui::GetCursorScreenPos().y + gap / 2);
    const float left = std::floor(window->Pos.x + 1);
    const float right = std::floor(window->Pos.x + window->Size.x - 1);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(left, y), ImVec2(right, y + 1),
                                              ImGui::GetColorU32(ImGuiCol_Separator));
    ImGui::Dummy(ImVec2(1, gap));
}

}  // namespace

bool SdlMenuBar::may_change(const SDL_Event& e) {
    int y = -1;
    if (e.type == SDL_MOUSEMOTION) y = e.motion.y;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) y = e.button.y;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_y_ = -1;
    const bool was = pointer_over_bar_;
    if (y >= 0) pointer_y_ = y;
    if (y >= 0) pointer_over_bar_ = y < shown_height();
    if (menu_open_) return true;
    return y >= 0 && (pointer_over_bar_ || was);
}

void SdlMenuBar::require_glyphs(SdlImGuiLayer& imgui) const {
    if (!menus_ || !visible_) return;
    for (const auto& m : *menus_) {
        imgui.require(m.title);
        for (const auto& item : m.items) imgui.require(item.text);
    }
}

int SdlMenuBar::draw(bool usable) {
    const bool close = close_requested_ && usable;
    close_requested_ = false;
    menu_open_ = false;
    if (!menus_ || !visible_) return 0;
    // Without a modal window the only popups are the bar's menus: closing them all closes
    // the open menu.
    if (close && ImGui::GetCurrentContext()->OpenPopupStack.Size > 0)
        ImGui::ClosePopupToLevel(0, true);
    ImGui::BeginDisabled(!usable);
    // Exactly kHeight rows, the room the window keeps above the picture: ImGui's own
    // height for this font is a row more, which covered the picture's first row whenever
    // the window was drawn whole.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x,
                                                           (kHeight - ImGui::GetFontSize()) / 2));
    int picked = 0;
    if (ImGui::BeginMainMenuBar()) {
        for (const auto& m : *menus_) {
            if (!ImGui::BeginMenu(menu_label(m.title).c_str())) continue;
            menu_open_ = true;
            for (const auto& item : m.items) {
                if (item.command == 0) {
                    draw_separator();
                    continue;
                }
                if (ImGui::MenuItem(menu_label(item.text).c_str(),
                                    item.shortcut.empty() ? nullptr : item.shortcut.c_str(),
                                    item.checked, item.enabled))
                    picked = item.command;
            }
            ImGui::EndMenu();
        }
        ImGui::EndMainMenuBar();
    }
    ImGui::PopStyleVar();
    ImGui::EndDisabled();
    return usable ? picked : 0;
}

}  // namespace lv::platform
