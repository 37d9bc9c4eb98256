#pragma once
// The scenario writers' window: three status texts fed by the engine every tick, a
// viewer and editor of the 2000 normal, persistent and map flags, and the label list
// with the script position and a jump to any label. It is modeless: the game runs on
// while it is open. Only the page of the chosen tab exists, as in the game: changing the
// tab builds that page afresh.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/control_rules.h"
#include "platform/dialog.h"
#include "script/flag_store.h"
#include "script/script_reader.h"

namespace lv::dialogs {

namespace debug_id {
inline constexpr int kTabs = 1078;
// General page.
inline constexpr int kTextA = 1071;
inline constexpr int kTextB = 1072;
inline constexpr int kTextC = 1073;
// Flag page.
inline constexpr int kRange = 1074;  // the flag ranges
inline constexpr int kFlagText = 1075;
inline constexpr int kNormal = 1085;
inline constexpr int kPersistent = 1086;
inline constexpr int kMap = 1087;
inline constexpr int kValue = 1088;
inline constexpr int kValueSpin = 1089;
inline constexpr int kNumber = 1090;
inline constexpr int kNumberSpin = 1091;
inline constexpr int kAction = 1001;  // "だいにゅ"
// Label page. The game numbers its list and its button as the flag page's kRange and
// kAction; those numbers still name them here.
inline constexpr int kLabelOffset = 1079;
inline constexpr int kCurrentLabel = 1080;
inline constexpr int kLabelList = 1311;
inline constexpr int kJump = 1312;  // "じゃんぷ"
}  // namespace debug_id

class DebugWindow : public platform::Dialog {
  public:
    enum Page { kGeneral = 0, kFlags = 1, kLabels = 2 };
    static constexpr int kFlagsPerRange = 40;
    static constexpr int kValueMin = -100;
    static constexpr int kValueMax = 100;
    static constexpr int kNumberMax = script::FlagStore::count - 1;

    // `jump` asks the engine to move the script to entry `index` of the label table.
    DebugWindow(script::FlagStore& flags, std::vector<script::LabelEntry> labels,
                std::function<void(int index)> jump);

    const platform::DialogView& view() const override { return view_; }
    void notify(int control, platform::Notification what, int value,
                const std::string& text) override;
    // The page's timer: copies what the engine fed into the page's controls.
    void frame() override;
    // Set once the writer has closed the window; nothing reopens it.
    std::optional<int> result() const override { return result_; }

    // Status text 0, 1 or 2 (UTF-8). Dropped once the window is closed.
    void set_text(int which, const std::string& utf8);
    // The label most recently passed and the offset from the label last jumped to.
    void set_position(int32_t label, int32_t offset);

    const std::string& text(int which) const { return texts_[which]; }
    int32_t label() const { return label_; }
    int32_t offset() const { return offset_; }
    Page page() const { return static_cast<Page>(view_.tab); }
    script::FlagKind kind() const { return kind_; }

  private:
    void open_page(int page);
    void add(platform::ControlView c);
    platform::ControlView* control(int id);
    void refresh_flags();
    void refresh_position();
    void assign_flag();
    void jump();

    script::FlagStore& flags_;
    std::vector<script::LabelEntry> labels_;
    std::function<void(int)> jump_;
    platform::DialogView view_;
    std::optional<int> result_;
    std::string texts_[3];
    int32_t label_ = 0;
    int32_t offset_ = 0;
    script::FlagKind kind_ = script::FlagKind::Normal;
};

// The 40 flags of one range from `first`, two a line: "N : V - " for the even flag and
// "N : V\n" for the odd one. Map flags show as the bytes they are (0..255).
std::string flag_text(script::FlagKind kind, const script::FlagStore& flags, int first);

}  // namespace lv::dialogs
