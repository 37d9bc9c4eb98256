#pragma once
// A message box ("確認" with OK, or はい / いいえ) drawn with Dear ImGui in the middle of
// the window.
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_modal_layer.h"

namespace lv::platform {

class SdlMessageBoxView final : public SdlModalLayer {
  public:
    SdlMessageBoxView(std::string text, std::string caption, MessageBoxKind kind);

    void require_glyphs(SdlImGuiLayer& imgui) const override;
    void draw(bool takes_input) override;
    // The player's answer, once given.
    std::optional<MessageBoxResult> answer() const { return answer_; }

  private:
    bool button(const char* label, bool is_default, float width, bool takes_input);
    void keys();

    std::string text_, caption_;
    MessageBoxKind kind_;
    std::string window_id_;
    bool first_frame_ = true;
    std::optional<MessageBoxResult> answer_;
};

}  // namespace lv::platform
