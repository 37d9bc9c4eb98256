#pragma once
// What a modal loop shows over the picture: a dialog or a message box drawn with Dear
// ImGui. Open ones stack up (a box asked from inside a dialog); each frame draws them
// all, and only the top one takes the player's input.
#include "platform/sdl/sdl_imgui_layer.h"

namespace lv::platform {

class SdlModalLayer {
  public:
    virtual ~SdlModalLayer() = default;
    // The characters it shows go into the font (before the frame begins).
    virtual void require_glyphs(SdlImGuiLayer& imgui) const = 0;
    // Draws it into the current ImGui frame; what the player does counts only with
    // `takes_input`.
    virtual void draw(bool takes_input) = 0;
};

}  // namespace lv::platform
