#pragma once
// Any dialog model drawn with Dear ImGui: one walk over the controls of its view, in
// order, on the page shown. What the player does comes back as notifications, handed to
// the model after the frame (a model may open a message box, which runs frames of its
// own).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/sdl/sdl_modal_layer.h"
#include "platform/sdl/sdl_picture_texture.h"

namespace lv::platform {

struct DialogAction {
    int control = 0;
    Notification what = Notification::Pressed;
    int value = 0;
    std::string text;
};

class SdlDialogView final : public SdlModalLayer {
  public:
    // `imgui` tells what the input method is composing: keys then belong to it. A
    // modeless view (a tool window) can be moved, resized and closed by its close box
    // (kIdCancel), and neither grabs the keyboard nor answers Enter and Escape.
    SdlDialogView(const Dialog& dialog, const SdlImGuiLayer& imgui, bool modeless = false);

    void require_glyphs(SdlImGuiLayer& imgui) const override;
    void draw(bool takes_input) override;
    // What the player did since the last call, in order.
    std::vector<DialogAction> take_actions();

    // Where the window stood in the last frame drawn (window points), and whether it had
    // an open popup (a combo's list, which may reach outside it).
    bool contains(int x, int y) const;
    bool popup_open() const { return popup_open_; }

  private:
    void draw_modeless();
    void draw_page(const DialogView& view, int page);
    void draw_control(const DialogView& view, size_t index, int page);
    void draw_list(const ControlView& c, float width, float height);
    // The list's scroll when the dialog opens with `entry` selected among `count` lines.
    float opening_scroll(int entry, int count) const;
    void draw_edit(const ControlView& c, float width);
    void draw_picture(const ControlView& c);
    void draw_tabs(const DialogView& view);
    void keys(const DialogView& view);
    void emit(int control, Notification what, int value, std::string text = {});

    bool on_page(const DialogView& view, const ControlView& c, int page) const;
    int rows_after(const DialogView& view, size_t index, int page) const;

    const Dialog& dialog_;
    const SdlImGuiLayer& imgui_;
    const bool modeless_;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    bool popup_open_ = false;
    std::string window_id_;
    std::vector<DialogAction> actions_;
    bool takes_input_ = false;
    bool first_frame_ = true;
    int frames_ = 0;              // frames drawn
    int select_all_until_ = -1;   // the frame up to which the first edit selects all
    int shown_tab_ = -1;          // the page ImGui showed last
    int pending_tab_ = -1;        // the page the model chose, until ImGui shows it
    int asked_tab_ = -1;          // the page the player chose, until the model hears it
    int scroll_to_ = -1;          // a list entry to bring into sight
    int list_rows_ = 10;          // lines the list shows at once
    float caption_width_ = 0.0f;  // the widest caption of a field on the page drawn
    std::map<int, std::unique_ptr<SdlPictureTexture>> pictures_;  // by control number
};

}  // namespace lv::platform
