#include "platform/sdl/sdl_menu_bar.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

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

}  // namespace

SdlMenuBar::~SdlMenuBar() {
    close();
}

void SdlMenuBar::open(SDL_Window* window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    context_up_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    font_loaded_ = font_.load();
    ImGui::StyleColorsLight();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
}

void SdlMenuBar::close() {
    detach_renderer();
    if (!context_up_) return;
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    context_up_ = false;
}

void SdlMenuBar::attach_renderer(SDL_Renderer* renderer) {
    detach_renderer();
    if (!context_up_ || !renderer) return;
    ImGui_ImplSDLRenderer_Init(renderer);
    renderer_up_ = true;
}

void SdlMenuBar::detach_renderer() {
    if (renderer_up_) ImGui_ImplSDLRenderer_Shutdown();
    renderer_up_ = false;
}

void SdlMenuBar::process_event(const SDL_Event& e) {
    if (renderer_up_) ImGui_ImplSDL2_ProcessEvent(&e);
}

bool SdlMenuBar::may_change(const SDL_Event& e) {
    if (menu_open_) return true;
    int y = -1;
    if (e.type == SDL_MOUSEMOTION) y = e.motion.y;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) y = e.button.y;
    if (y < 0) return false;
    const bool over_bar = y < shown_height();
    const bool was = pointer_over_bar_;
    pointer_over_bar_ = over_bar;
    return over_bar || was;
}

bool SdlMenuBar::has_mouse() const {
    return renderer_up_ && ImGui::GetIO().WantCaptureMouse;
}

int SdlMenuBar::draw() {
    if (!renderer_up_) return 0;
    update_font();
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const int picked = draw_menus();
    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    return picked;
}

int SdlMenuBar::draw_menus() {
    if (!menus_ || !visible_) return 0;
    menu_open_ = false;
    if (!ImGui::BeginMainMenuBar()) return 0;
    int picked = 0;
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
                                item.checked, item.enabled))
                picked = item.command;
        }
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
    return picked;
}

void SdlMenuBar::update_font() {
    if (!font_loaded_) return;
    if (menus_ && visible_)
        for (const auto& m : *menus_) {
            font_.require(m.title);
            for (const auto& item : m.items) font_.require(item.text);
        }
    if (font_.rebuild_if_needed()) ImGui_ImplSDLRenderer_DestroyFontsTexture();
}

}  // namespace lv::platform
