#include "platform/sdl/sdl_imgui_layer.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <cfloat>

namespace lv::platform {

SdlImGuiLayer::~SdlImGuiLayer() {
    close();
}

void SdlImGuiLayer::open(SDL_Window* window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    context_up_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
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
    renderer_up_ = true;
}

void SdlImGuiLayer::detach_renderer() {
    if (renderer_up_) ImGui_ImplSDLRenderer_Shutdown();
    renderer_up_ = false;
}

void SdlImGuiLayer::process_event(const SDL_Event& e) {
    if (!renderer_up_) return;
    ImGui_ImplSDL2_ProcessEvent(&e);
    // This ImGui does not show what the input method composes: the layer draws it.
    if (e.type == SDL_TEXTEDITING) {
        composition_ = e.edit.text;
        require(composition_);
    } else if (e.type == SDL_TEXTINPUT) {
        composition_.clear();
        require(e.text.text);
    }
}

void SdlImGuiLayer::require(std::string_view utf8) {
    if (font_loaded_) font_.require(utf8);
}

void SdlImGuiLayer::begin_frame() {
    if (font_loaded_ && font_.rebuild_if_needed()) ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void SdlImGuiLayer::end_frame() {
    draw_composition();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());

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
