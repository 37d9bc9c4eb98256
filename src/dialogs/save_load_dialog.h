#pragma once
// The save and load dialogs: one list of the 100 slots, a comment edit, OK and cancel.
// The model decides when to save or load and what the settings remember; the engine
// does the saving and loading through the hooks.
#include <functional>
#include <optional>
#include <string>

#include "dialogs/slot_line.h"
#include "persist/settings.h"
#include "platform/dialog.h"

namespace lv::dialogs {

inline constexpr int kIdSlotList = 1062;
inline constexpr int kIdComment = 1055;
inline constexpr int kIdCommentLabel = 1056;
// The longest comment kept, in bytes of the game's code page.
inline constexpr size_t kCommentMaxBytes = 255;
// Asked before a load while the load confirmation setting is on (also by the quick load).
inline constexpr const char* kLoadQuestion = "ロードしますか？";

struct SaveLoadHooks {
    // The slot's file when it is a save of this game; nothing otherwise.
    std::function<std::optional<SlotInfo>(int slot)> read_slot;
    // Whether the slot's file can be opened at all (also a foreign or damaged one).
    std::function<bool(int slot)> slot_exists;
    // A Yes/No question with the caption "確認" (UTF-8); true only for Yes.
    std::function<bool(const std::string& question)> ask;
    // The list's double-click must not reach the game as a click.
    std::function<void()> consume_click_edges;
    // Writes the slot (a save from the dialog). False: it was not written.
    std::function<bool(int slot)> save;
    // Loads the slot. False: refused; the reason has been shown and the game goes on.
    std::function<bool(int slot)> load;
    // Conversions between the game's code page and the dialog's UTF-8.
    std::function<std::string(const std::string& sjis)> to_utf8;
    std::function<std::string(const std::string& utf8)> to_sjis;
};

class SaveLoadDialog : public platform::Dialog {
  public:
    enum class Kind { Save, Load };

    // `live` and `saved` are the running settings and the copy written to sys_.dat; both
    // remember the comment and the last saved slots.
    SaveLoadDialog(Kind kind, persist::Settings& live, persist::Settings& saved,
                   SaveLoadHooks hooks);

    const platform::DialogView& view() const override { return view_; }
    void notify(int control, platform::Notification what, int value,
                const std::string& text) override;
    std::optional<int> result() const override { return result_; }

    Kind kind() const { return kind_; }
    int selected() const { return list().value; }
    // Whether a slot was loaded while the dialog was open.
    bool loaded() const { return loaded_; }

  private:
    platform::ControlView& control(int id);
    const platform::ControlView& list() const;
    int preselection() const;
    void refresh_line(int slot);
    void select(int slot);
    // Saving or loading slot n; false leaves the dialog open.
    bool save_slot(int slot);
    enum class LoadOutcome { NoFile, Declined, Refused, Loaded };
    LoadOutcome load_slot(int slot);
    void ok();
    void double_click(int slot);

    Kind kind_;
    persist::Settings& live_;
    persist::Settings& saved_;
    SaveLoadHooks hooks_;
    platform::DialogView view_;
    std::optional<int> result_;
    bool loaded_ = false;
};

// The comment cut to what a save keeps: at most 255 bytes, never half a character.
std::string cut_comment(const std::string& sjis);

}  // namespace lv::dialogs
