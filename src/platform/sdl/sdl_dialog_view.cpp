#include "platform/sdl/sdl_dialog_view.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <string_view>
#include <utility>

#include "platform/dialog_keys.h"
#include "platform/edit_limit.h"
#include "platform/list_rows.h"

namespace lv::platform {

namespace {

constexpr float kButtonMinWidth = 88.0f;
constexpr float kMinListLines = 4.0f;
// Width of an edit, slider or combo with another control to its right.
constexpr float kFieldEms = 14.0f;
// Width of a spin: a number of a few digits and its two buttons.
constexpr float kSpinEms = 7.0f;

bool captioned(const ControlView& c) {
    const bool kind = c.kind == ControlKind::Slider || c.kind == ControlKind::Spin ||
                      c.kind == ControlKind::Combo;
    return kind && !c.text.empty();
}

float button_width(const ControlView& c) {
    const float text = ImGui::CalcTextSize(c.text.c_str()).x;
    return std::max(kButtonMinWidth, text + ImGui::GetStyle().FramePadding.x * 4);
}

// Keeps the edit within its byte limit: what was typed or pasted last goes again.
int limit_edit(ImGuiInputTextCallbackData* d) {
    if (d->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
    const size_t max = *static_cast<const size_t*>(d->UserData);
    const size_t cut =
        excess_before_cursor(std::string_view(d->Buf, static_cast<size_t>(d->BufTextLen)),
                             static_cast<size_t>(d->CursorPos), max);
    if (cut) d->DeleteChars(d->CursorPos - static_cast<int>(cut), static_cast<int>(cut));
    return 0;
}

bool pressed(ImGuiKey key, bool repeat) {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), repeat);
}

}  // namespace

SdlDialogView::SdlDialogView(const Dialog& dialog, const SdlImGuiLayer& imgui, bool modeless)
    : dialog_(dialog), imgui_(imgui), modeless_(modeless) {
    window_id_ = "###dialog" + std::to_string(reinterpret_cast<uintptr_t>(this));
}

void SdlDialogView::require_glyphs(SdlImGuiLayer& imgui) const {
    const DialogView& v = dialog_.view();
    imgui.require(v.title);
    for (const auto& t : v.tabs) imgui.require(t);
    for (const auto& c : v.controls) {
        imgui.require(c.text);
        for (const auto& item : c.items) imgui.require(item);
    }
}

std::vector<DialogAction> SdlDialogView::take_actions() {
    asked_tab_ = -1;  // the model answers now
    std::vector<DialogAction> out;
    out.swap(actions_);
    return out;
}

void SdlDialogView::emit(int control, Notification what, int value, std::string text) {
    if (takes_input_) actions_.push_back({control, what, value, std::move(text)});
}

bool SdlDialogView::on_page(const DialogView& view, const ControlView& c, int page) const {
    if (view.tabs.empty()) return true;
    return (c.tab < 0 ? -1 : c.tab) == page;
}

// Rows of the page that follow control `index` (for the room a list leaves them).
int SdlDialogView::rows_after(const DialogView& view, size_t index, int page) const {
    int rows = 0;
    for (size_t i = index + 1; i < view.controls.size(); ++i) {
        const ControlView& c = view.controls[i];
        if (on_page(view, c, page) && !c.same_line) ++rows;
    }
    return rows;
}

bool SdlDialogView::contains(int x, int y) const {
    return x >= left_ && x < right_ && y >= top_ && y < bottom_;
}

void SdlDialogView::draw(bool takes_input) {
    takes_input_ = takes_input;
    if (modeless_) {
        draw_modeless();
        return;
    }
    const DialogView& v = dialog_.view();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize;
    if (v.width > 0 && v.height > 0) {
        // The size is the dialog's own, in the units of its font, as a dialog template's
        // is: the picture may be scaled, the dialog keeps its size.
        const float w = std::min(static_cast<float>(v.width), io.DisplaySize.x - 8.0f);
        const float h = std::min(static_cast<float>(v.height), io.DisplaySize.y - 8.0f);
        ImGui::SetNextWindowSize(ImVec2(std::max(w, 120.0f), std::max(h, 80.0f)));
    } else {
        flags |= ImGuiWindowFlags_AlwaysAutoResize;
    }
    if (!takes_input) flags |= ImGuiWindowFlags_NoInputs;
    // Modal: the keyboard comes back to the dialog when a click went beside it.
    if (takes_input && (first_frame_ || !ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow)))
        ImGui::SetNextWindowFocus();
    const std::string title = v.title + window_id_;
    ImGui::Begin(title.c_str(), nullptr, flags);
    if (v.tabs.empty())
        draw_page(v, -1);
    else
        draw_tabs(v);
    if (takes_input) keys(v);
    ImGui::End();
    first_frame_ = false;
    ++frames_;
}

// A tool window: at the top right at first, then where the writer puts it.
void SdlDialogView::draw_modeless() {
    const DialogView& v = dialog_.view();
    const ImGuiIO& io = ImGui::GetIO();
    const float w =
        std::min(v.width > 0 ? static_cast<float>(v.width) : 360.0f, io.DisplaySize.x - 8.0f);
    const float h =
        std::min(v.height > 0 ? static_cast<float>(v.height) : 400.0f, io.DisplaySize.y - 8.0f);
    // Below the menu bar's row, at the right edge.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 4.0f, ImGui::GetFrameHeight() + 8.0f),
                            ImGuiCond_FirstUseEver, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(std::max(w, 160.0f), std::max(h, 120.0f)),
                             ImGuiCond_FirstUseEver);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    if (!takes_input_) flags |= ImGuiWindowFlags_NoInputs;
    bool open = true;
    const std::string title = v.title + window_id_;
    if (ImGui::Begin(title.c_str(), &open, flags)) {
        if (v.tabs.empty())
            draw_page(v, -1);
        else
            draw_tabs(v);
    }
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    left_ = at.x;
    top_ = at.y;
    right_ = at.x + size.x;
    bottom_ = at.y + size.y;
    popup_open_ = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
    ImGui::End();
    if (!open) emit(kIdCancel, Notification::Pressed, 0);
    first_frame_ = false;
    ++frames_;
}

void SdlDialogView::draw_tabs(const DialogView& v) {
    // The page the model shows wins over ImGui's own choice; ImGui takes it a frame later.
    // A page the player picked waits for the model's answer (a tool window's model hears
    // it only between ticks, frames later): until then ImGui keeps it.
    if (asked_tab_ < 0 && v.tab != shown_tab_ && pending_tab_ != v.tab) pending_tab_ = v.tab;
    // The controls of every page (OK, cancel) stay below the pages.
    int common_rows = 0;
    for (const auto& c : v.controls)
        if (c.tab < 0 && !c.same_line) ++common_rows;
    const float reserve =
        common_rows * ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().ItemSpacing.y;
    int open = -1;
    if (ImGui::BeginTabBar("##pages")) {
        for (size_t i = 0; i < v.tabs.size(); ++i) {
            const int page = static_cast<int>(i);
            const std::string label = v.tabs[i] + "###page" + std::to_string(i);
            const ImGuiTabItemFlags tf = page == pending_tab_ ? ImGuiTabItemFlags_SetSelected : 0;
            if (!ImGui::BeginTabItem(label.c_str(), nullptr, tf)) continue;
            open = page;
            ImGui::BeginChild("##page", ImVec2(0, -reserve));
            draw_page(v, page);
            ImGui::EndChild();
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    if (pending_tab_ >= 0) {
        if (open == pending_tab_) pending_tab_ = -1;
    } else if (open >= 0 && open != v.tab && open != asked_tab_ && takes_input_) {
        emit(0, Notification::TabChanged, open);
        asked_tab_ = open;
    }
    shown_tab_ = open;
    draw_page(v, -1);
}

void SdlDialogView::draw_page(const DialogView& v, int page) {
    caption_width_ = 0.0f;
    for (const ControlView& c : v.controls)
        if (on_page(v, c, page) && captioned(c) && !c.same_line)
            caption_width_ = std::max(caption_width_, ImGui::CalcTextSize(c.text.c_str()).x);
    bool in_group = false;
    bool first = true;
    for (size_t i = 0; i < v.controls.size(); ++i) {
        const ControlView& c = v.controls[i];
        if (!on_page(v, c, page)) continue;
        if (c.kind == ControlKind::Group) {
            // A caption and a rule; the controls up to the next group are set in under it.
            if (in_group) ImGui::Unindent();
            if (!first) ImGui::Spacing();
            ImGui::BeginDisabled(!c.enabled);
            ImGui::TextUnformatted(c.text.c_str());
            ImGui::EndDisabled();
            ImGui::Separator();
            ImGui::Indent();
            in_group = true;
            first = false;
            continue;
        }
        if (c.same_line && !first) ImGui::SameLine();
        if (!c.same_line) {
            // A last row of buttons only (OK, cancel) stands at the right.
            size_t end = i + 1;
            bool buttons = c.kind == ControlKind::Button;
            float width = buttons ? button_width(c) : 0.0f;
            for (; end < v.controls.size(); ++end) {
                const ControlView& n = v.controls[end];
                if (!on_page(v, n, page)) continue;
                if (!n.same_line) break;
                buttons = buttons && n.kind == ControlKind::Button;
                if (buttons) width += ImGui::GetStyle().ItemSpacing.x + button_width(n);
            }
            const bool last_row = end >= v.controls.size() || rows_after(v, end - 1, page) == 0;
            const float avail = ImGui::GetContentRegionAvail().x;
            if (buttons && last_row && avail > width)
                ImGui::SetCursorPosX(ImGui::GetCursorPosX() + avail - width);
        }
        draw_control(v, i, page);
        first = false;
    }
    if (in_group) ImGui::Unindent();
}

void SdlDialogView::draw_control(const DialogView& v, size_t index, int page) {
    const ControlView& c = v.controls[index];
    // A field fills the row unless another control follows on its right.
    bool next_same_line = false;
    for (size_t i = index + 1; i < v.controls.size(); ++i)
        if (on_page(v, v.controls[i], page)) {
            next_same_line = v.controls[i].same_line;
            break;
        }
    const float field = next_same_line ? ImGui::GetFontSize() * kFieldEms : -FLT_MIN;

    ImGui::PushID(static_cast<int>(index));
    ImGui::BeginDisabled(!c.enabled);
    if (captioned(c)) {
        // The captions of a page make one column; the fields start after the widest.
        const float x = ImGui::GetCursorPosX();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(c.text.c_str());
        if (c.same_line)
            ImGui::SameLine();
        else
            ImGui::SameLine(x + caption_width_ + ImGui::GetStyle().ItemSpacing.x);
    }
    switch (c.kind) {
        case ControlKind::Label:
            if (c.centred) {
                // A centred line is a heading: it keeps a margin of its own inside the
                // window's padding, so the widest one does not run up to the border.
                const float margin = ImGui::GetFontSize();
                const float width = ImGui::CalcTextSize(c.text.c_str()).x;
                const float room = ImGui::GetContentRegionAvail().x - width - 2 * margin;
                ImGui::SetCursorPosX(ImGui::GetCursorPosX() + margin + std::max(room, 0.0f) * 0.5f);
                ImGui::TextUnformatted(c.text.c_str());
                ImGui::SameLine(0.0f, 0.0f);
                ImGui::Dummy(ImVec2(margin, 0.0f));
                break;
            }
            // A tool window's status texts run long: they wrap at its edge.
            if (modeless_) ImGui::PushTextWrapPos(0.0f);
            ImGui::TextUnformatted(c.text.c_str());
            if (modeless_) ImGui::PopTextWrapPos();
            break;
        case ControlKind::Button:
            if (ImGui::Button(c.text.c_str(), ImVec2(button_width(c), 0)))
                emit(c.id, Notification::Pressed, 0);
            break;
        case ControlKind::Edit:
            draw_edit(c, field);
            break;
        case ControlKind::CheckBox: {
            bool on = c.value != 0;
            if (ImGui::Checkbox(c.text.c_str(), &on)) emit(c.id, Notification::Changed, on ? 1 : 0);
            break;
        }
        case ControlKind::Radio:
            if (ImGui::RadioButton(c.text.c_str(), c.value == 1) && c.value != 1)
                emit(c.id, Notification::Changed, 1);
            break;
        case ControlKind::Slider: {
            int value = c.value;
            ImGui::SetNextItemWidth(field);
            // A track bar: its place tells the value (a mixer slider's raw 0…65535 meant
            // nothing to a player, and the spin beside it shows the percentage).
            if (ImGui::SliderInt("##slider", &value, c.min, c.max, "") && value != c.value)
                emit(c.id, Notification::Changed, value);
            break;
        }
        case ControlKind::Spin: {
            int value = c.value;
            ImGui::SetNextItemWidth(ImGui::GetFontSize() * kSpinEms);
            if (ImGui::InputInt("##spin", &value, 1, 10)) {
                value = std::clamp(value, c.min, std::max(c.min, c.max));
                if (value != c.value) emit(c.id, Notification::Changed, value);
            }
            break;
        }
        case ControlKind::Combo: {
            const bool valid = c.value >= 0 && c.value < static_cast<int>(c.items.size());
            ImGui::SetNextItemWidth(field);
            if (ImGui::BeginCombo("##combo", valid ? c.items[c.value].c_str() : "")) {
                for (size_t k = 0; k < c.items.size(); ++k) {
                    const int entry = static_cast<int>(k);
                    ImGui::PushID(entry);
                    if (ImGui::Selectable(c.items[k].c_str(), entry == c.value) && entry != c.value)
                        emit(c.id, Notification::Changed, entry);
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
            break;
        }
        case ControlKind::List: {
            const float line = ImGui::GetFrameHeightWithSpacing();
            const float room = ImGui::GetContentRegionAvail().y -
                               rows_after(v, index, page) * line - ImGui::GetStyle().ItemSpacing.y;
            const float min = ImGui::GetTextLineHeightWithSpacing() * kMinListLines;
            draw_list(c, field, std::max(room, min));
            break;
        }
        case ControlKind::Group:
            break;  // drawn by the page
        case ControlKind::Picture:
            draw_picture(c);
            break;
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

void SdlDialogView::draw_edit(const ControlView& c, float width) {
    std::string text = c.text;
    ImGui::SetNextItemWidth(width);
    // The first edit has the keyboard when the dialog opens, its text selected, so what
    // the player types replaces it (ImGui gives it the keyboard a frame later).
    if (first_frame_ && takes_input_ && !modeless_ && c.enabled && select_all_until_ < 0) {
        ImGui::SetKeyboardFocusHere();
        select_all_until_ = frames_ + 2;
    }
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackEdit;
    if (frames_ <= select_all_until_) flags |= ImGuiInputTextFlags_AutoSelectAll;
    size_t limit = c.max_bytes > 0 ? static_cast<size_t>(c.max_bytes) : 0;
    const bool changed = ImGui::InputText("##edit", &text, flags, limit_edit, &limit);
    if (changed && text != c.text) emit(c.id, Notification::Changed, 0, text);
}

void SdlDialogView::draw_picture(const ControlView& c) {
    auto& texture = pictures_[c.id];
    if (!texture) texture = std::make_unique<SdlPictureTexture>(imgui_);
    const ImVec2 size(static_cast<float>(c.picture_width), static_cast<float>(c.picture_height));
    if (SDL_Texture* t = texture->update(c))
        ImGui::Image(reinterpret_cast<ImTextureID>(t), size);
    else
        ImGui::Dummy(size);
}

float SdlDialogView::opening_scroll(int entry, int count) const {
    // Whole rows from the top: a scroll of half a row would cut the first one.
    return static_cast<float>(opening_first_row(entry, count, list_rows_)) *
           ImGui::GetTextLineHeightWithSpacing();
}

void SdlDialogView::draw_list(const ControlView& c, float width, float height) {
    if (!ImGui::BeginListBox("##list", ImVec2(width, height))) return;
    // The selection stands out; the line under the pointer only a little.
    const ImVec4 accent = ImGui::GetStyleColorVec4(ImGuiCol_Header);
    const ImVec4 selected(accent.x, accent.y, accent.z, 0.55f);
    const ImVec4 hovered(accent.x, accent.y, accent.z, 0.18f);
    ImGui::PushStyleColor(ImGuiCol_Header, selected);
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, ImVec4(accent.x, accent.y, accent.z, 0.70f));
    list_rows_ = std::max(1, static_cast<int>(height / ImGui::GetTextLineHeightWithSpacing()));
    const ImU32 color = ImGui::GetColorU32(ImGuiCol_Text);
    for (size_t k = 0; k < c.items.size(); ++k) {
        const int entry = static_cast<int>(k);
        ImGui::PushID(entry);
        // The line is drawn as it is: a label of ImGui would hide what follows a "##". (The
        // entry's box reaches into the spacing around it; the text starts at the cursor.)
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::PushStyleColor(ImGuiCol_HeaderHovered, entry == c.value ? selected : hovered);
        const bool hit =
            ImGui::Selectable("##entry", entry == c.value, ImGuiSelectableFlags_AllowDoubleClick);
        ImGui::PopStyleColor();
        ImGui::GetWindowDrawList()->AddText(at, color, c.items[k].c_str());
        if (hit) {
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                emit(c.id, Notification::DoubleClicked, entry);
            else if (entry != c.value)
                emit(c.id, Notification::Selected, entry);
        }
        if (entry == c.value) {
            // The selection stays in sight: about the middle when the dialog opens, at the
            // nearest edge when the keys move it.
            const float top = ImGui::GetItemRectMin().y, bottom = ImGui::GetItemRectMax().y;
            const float view_top = ImGui::GetWindowPos().y;
            const float view_bottom = view_top + ImGui::GetWindowHeight();
            if (first_frame_)
                ImGui::SetScrollY(opening_scroll(entry, static_cast<int>(c.items.size())));
            else if (scroll_to_ == entry && top < view_top)
                ImGui::SetScrollHereY(0.0f);
            else if (scroll_to_ == entry && bottom > view_bottom)
                ImGui::SetScrollHereY(1.0f);
        }
        ImGui::PopID();
    }
    scroll_to_ = -1;
    ImGui::PopStyleColor(2);
    ImGui::EndListBox();
}

void SdlDialogView::keys(const DialogView& v) {
    // Keys that compose text belong to the input method.
    if (!imgui_.composition().empty()) return;
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
        // A combo's list is open: Escape closes only that.
        if (pressed(ImGuiKey_Escape, false)) ImGui::ClosePopupToLevel(0, true);
        return;
    }
    std::optional<DialogKey> key;
    const bool editing = ImGui::GetIO().WantTextInput;
    if (pressed(ImGuiKey_Enter, false) || pressed(ImGuiKey_KeyPadEnter, false))
        key = DialogKey::Enter;
    else if (pressed(ImGuiKey_Escape, false))
        key = DialogKey::Escape;
    else if (pressed(ImGuiKey_UpArrow, true))
        key = DialogKey::Up;
    else if (pressed(ImGuiKey_DownArrow, true))
        key = DialogKey::Down;
    else if (pressed(ImGuiKey_PageUp, true))
        key = DialogKey::PageUp;
    else if (pressed(ImGuiKey_PageDown, true))
        key = DialogKey::PageDown;
    else if (!editing && pressed(ImGuiKey_Home, false))
        key = DialogKey::Home;
    else if (!editing && pressed(ImGuiKey_End, false))
        key = DialogKey::End;
    if (!key) return;
    const std::optional<DialogKeyAction> a = dialog_key_action(v, *key, list_rows_);
    if (!a) return;
    if (a->what == Notification::Selected) scroll_to_ = a->value;
    emit(a->control, a->what, a->value);
}

}  // namespace lv::platform
