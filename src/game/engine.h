#pragma once
// The one engine object: the devices of EngineBase plus the game state, the mode slot
// and the operations that start, reset and end a game.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/debug_window.h"
#include "dialogs/save_load_dialog.h"
#include "game/backlog_state.h"
#include "game/content_tables.h"
#include "game/engine_base.h"
#include "game/frame_timer.h"
#include "game/held_skip.h"
#include "game/message_log.h"
#include "game/mode_state.h"
#include "game/rollback_history.h"
#include "graphics/animation_player.h"
#include "graphics/anime_archive.h"
#include "persist/save_file.h"
#include "platform/dialog.h"
#include "scene/compositor.h"
#include "script/flag_store.h"
#include "script/read_map.h"
#include "script/script_reader.h"
#include "script/stack.h"

namespace lv {

class Engine;
// true: done for this tick; false: call the (new) current mode again at once.
using GameMode = bool (*)(Engine&);

namespace game {
struct ModeRow;
}

// What the input predicates report: which source answered.
enum InputSource : int { kNoSource = 0, kMouse = 1, kEnter = 2, kPad = 3 };

class Engine : public EngineBase {
  public:
    explicit Engine(platform::Platform& platform, const EngineOptions& options = {});
    ~Engine();

    // --- life cycle -------------------------------------------------------------
    // Runs the start-up order. Returns false only when the game cannot run at all
    // (no playable scenario); the reason has been shown in a message box.
    bool start_up();
    void reset_game_state();
    void new_game();
    void return_to_title();
    void final_save();
    void save_system_data();
    // Font slots 0-5, the anti-alias level and the shadow from the live settings; slot 0
    // becomes current.
    void create_fonts();
    // The four system mixer lines from the live settings.
    void apply_mixer_settings();

    // --- the tick ---------------------------------------------------------------
    void tick();
    // The mode that runs from now on, by its function or by its row of the mode table
    // (mode_table.h); it runs as the row's number.
    void install(GameMode mode);
    void install(const game::ModeRow& mode) { mode_ = &mode; }
    // No mode runs: the ticks only wait until one is installed.
    void uninstall() { mode_ = nullptr; }
    GameMode current_mode() const;
    // Runs the current mode once under its row's number and debug text. True: the mode is
    // done for this tick.
    bool run_mode();

    // --- input predicates -------------------------------------------------------
    int confirm_pressed();
    int confirm_released();
    int confirm_held();
    int cancel_pressed();
    int cancel_released();
    void reset_key_edges();
    void wake_cursor();
    // The pad by code or function number (false while no pad is in use).
    bool pad_pressed(int code);
    bool pad_down(int code) const;
    bool pad_released(int code);

    // --- window procedure and menu ----------------------------------------------
    void on_event(const platform::InputEvent& ev);
    void on_command(int command);
    void on_close_request();
    // The main window is destroyed: final_save, then the loop ends.
    void destroy_window();
    void present_screen();
    void show_save_dialog();
    void show_load_dialog();
    // Runs a modal dialog (no tick while it is open); the window is drawn again after.
    int run_dialog(platform::Dialog& dialog);
    // Whether a modal dialog runs now: the game behind it waits, and may not go back.
    bool dialog_open() const { return dialogs_open_ > 0; }
    void show_settings_dialog();
    void show_version_dialog();
    bool menu_command_allowed(int command) const;
    // Read-text skipping and the hidden message window: every change goes through these
    // two, the one place each that keeps the menu's check mark. Turning skipping on takes
    // saving away while it lasts; turning it off offers saving again.
    void set_skip_read(bool on);
    void set_window_hidden(bool on);
    // Skipping stops (unread text, a choice, the player's press); nothing when it is off.
    void stop_skip_read() { set_skip_read(false); }
    void toggle_skip_read();
    void toggle_window_hidden();
    // May the player save now: the Save item, F5 and the pad's save button all ask this.
    // The scene offers or withdraws saving with allow_save; while read-text skipping runs
    // it stays withdrawn.
    bool may_save() const { return menu.allowed(game::cmd::Save); }
    void allow_save(bool on) { menu.enable(game::cmd::Save, on && !skip_read); }
    void toggle_display();
    // Auto-advance: the click wait goes on by itself (see auto_advance.h). Every change
    // goes through set_auto_advance, the one place that keeps the menu's check mark.
    void toggle_auto_advance() { set_auto_advance(!auto_advance); }
    void set_auto_advance(bool on);
    // A new game or a loaded one: the backlog goes without restoring anything, auto-advance
    // stops.
    void reset_comforts();
    // The window has been destroyed: the message loop ends after this tick.
    bool quit_requested() const { return quit_requested_; }
    void request_quit();
    void redraw();

    // Writes `debug_status` while the debug window is on.
    void set_debug_status(const std::string& text);

    // --- debug window (only with DEBUG_WINDOW on) ---
    // Shows it beside the picture; nothing when the setting is off or it cannot be shown.
    void open_debug_window();
    void close_debug_window();
    // The idle step's feed after every tick: the three status texts and the position.
    void feed_debug_window();
    // Command 40100: the script jumps to entry `index` of the label table and runs on
    // from there, whatever mode ran before.
    void debug_jump(int index);
    // The label most recently passed since the last jump (0 when none) and the offset
    // from the label last jumped to.
    script::ScriptPosition debug_position() const;
    // The open debug window, or null (never opened, or closed by the writer).
    const dialogs::DebugWindow* debug_window() const;

    // --- comforts the original lacks (never touching sys_.dat or the saves) ------
    // LantrnVo.ini into `comfort`, at start-up.
    void load_comfort_settings();
    // Makes `next` the options in use and writes LantrnVo.ini (a box says when it cannot);
    // nothing when they are the options in use.
    void change_comfort_settings(const persist::ComfortSettings& next);
    // F5 / F9: the quick slot, allowed exactly when saving / loading is.
    void quick_save();
    void quick_load();
    // F11: the picture on the window as a PNG under screenshots/; the title says so.
    void take_screenshot();
    // The text hook: a new message (Shift-JIS speaker, possibly empty, and text) goes to
    // the clipboard and/or standard output as the options say.
    void hook_message(const std::string& speaker, const std::string& text);
    // The title shows `notice` for two seconds, then the game's title again.
    void show_title_notice(const std::string& notice);
    // Called every tick: the game's title again once the notice's time is over.
    void end_title_notice();
    // The path (relative to the game folder) of the last screenshot written; empty: none.
    const std::string& last_screenshot() const { return last_screenshot_; }
    // Every tick: moves the player's file replacements whose flushes the kernel makes in
    // the background on (persist/pending_replacements.h), and shows the box a failed one
    // deserves, as its writer would have at once. At exit, waits for all of them first.
    void settle_file_writes(bool wait = false);

    // --- mode machine -----------------------------------------------------------
    // The number of the mode running (or last run), as saves hold it.
    uint8_t mode_id = 0;
    // The running mode's tick or step count: the fades' levels, the message's ticks since
    // its last character, the after-load screen's tick.
    int32_t mode_counter = 0;
    // What the running family of modes keeps besides (mode_state.h).
    game::ModeState mode_state;
    bool skip_read = false;
    bool line_read = false;
    bool window_hidden = false;
    int32_t shake_axis = 0;

    // --- comforts the original lacks: runtime state only, never saved ---
    // The backlog screen over a click wait.
    game::BacklogState backlog;
    bool auto_advance = false;
    // Ticks the click wait has waited on its own since the message (or its voice) ended.
    int32_t auto_wait_ticks = 0;
    // The current message's voice was started.
    bool line_voiced = false;
    // Ctrl held: every text passes as read text does while skipping.
    bool skip_all = false;
    game::HeldSkip held_skip;
    // The stops kept for going back (rollback.h), and whether the story has moved since
    // the newest one was recorded.
    game::RollbackHistory rollback;
    bool rollback_armed = true;
    // A stop shown again had the backlog open over it at this entry: it opens there once
    // the stop's message is written again.
    std::optional<int> reopen_backlog_at;
    // --- end comforts ---

    game::FrameTimer frame_timer;
    uint64_t ticks = 0;

    scene::Compositor compositor;

    // --- story ---
    // The game's content tables (content.toml), read at start-up.
    game::ContentTables content;
    // Set by every message and by special effect 3; kept for the message modes.
    bool text_window_flag = false;
    // The last special effect's arguments (Shift-JIS), held until the next one.
    std::vector<std::string> effect_arguments;
    // --- end story ---

    // --- map ---
    // Set by the map system calls before the map modes run: who is at each destination
    // (Shift-JIS, empty when nobody) and its label. Saved as it is.
    std::array<persist::SavedMapDestination, persist::kSaveMapDestinationCount> map_destinations{};
    // --- end map ---

    // --- title and ending ---
    // The animation archive (anime/anime_c.pcd, or the ending's archive being played)
    // and the animation loaded from it for the logo jingle and the ending.
    graphics::AnimeArchive anime_archive;
    graphics::AnimationPlayer animation;
    // The title button under the mouse on the last title tick (1..5), 0 for none.
    int32_t title_hovered = 0;
    // --- end title and ending ---

    // --- game state ---------------------------------------------------------------
    uint8_t ending_seen = 0;
    int32_t next_transition = 0;
    int32_t font_slot = 0;
    bool force_voice = false;
    int32_t text_position = 0;
    std::vector<std::pair<std::string, std::string>> seen_pictures;  // Shift-JIS
    std::string speaker_name;                                        // Shift-JIS
    std::string message_text;                                        // Shift-JIS
    game::MessageLog message_log;
    // The offered choices (Shift-JIS) and the number a pick puts in flag 0. Saved as it is.
    std::vector<persist::SavedChoice> choice_list;

    // --- script interpreter ---
    script::ScriptReader script;
    script::FlagStore flags;
    script::ReadMap read_map;
    // False makes the next instruction read its operands without effect.
    bool execute_flag = true;
    script::ValueStack value_stack;
    script::CallStack call_stack;
    // Where the instruction being run starts (its opcode byte), for fault reports.
    script::ScriptPosition instruction_position;
    // The last script fault shown to the player (UTF-8); empty while none.
    std::string script_fault;
    // The auto-save after every jump: saves to the auto-save slot when the setting is on.
    // Returns whether a save was written.
    bool auto_save();
    // --- end script interpreter ---

    // --- saving and loading ---
    // Writes the save file at `path`; kind 1 takes the player's comment, any other the
    // auto-save comment. sys_.dat is written after it. False: the file was not written
    // and the old one is intact.
    bool save_game(const std::string& path, int kind);
    // Reads and checks the whole save; only then replaces the game's state and starts the
    // after-load screen. False: nothing changed; `why` says why (UTF-8).
    bool load_game(const std::string& path, std::string* why = nullptr);
    persist::SaveData save_data(int kind) const;
    // Shows a kept stop as a load of its save would, but keeps its message log and leaves
    // the recorded stops alone; the music goes on when it is the same piece. `replay`:
    // going forward, so auto-advance is as it was then (going back turns it off).
    void show_stop(const game::RollbackStop& stop, bool replay);
    // What in a save the running game cannot resume: nothing, or the reason.
    std::optional<std::string> check_loadable(const persist::SaveData& data) const;

  private:
    void restore(const persist::SaveData& data);
    // The save's own fields into the game, shared by a load and a rollback.
    void apply_save_data(const persist::SaveData& data);
    // The state is in place: `mode` rebuilds the screen and resumes the scene.
    void rebuild_with(GameMode mode);
    dialogs::SaveLoadHooks save_load_hooks();
    // A save (the player's comment) or a load of one file, whose failure is shown in a box:
    // the dialogs' slots and the quick slot go through these.
    bool save_reporting(const std::string& path, const std::string& failure);
    bool load_reporting(const std::string& path);
    bool auto_save_failure_shown_ = false;
    // What a failure of the pending replacement of `path` shows (given its errno); nothing
    // when no replacement of it is pending.
    void on_write_failure(const std::string& path, std::function<void(int)> show);
    std::map<std::string, std::function<void(int)>> write_failure_boxes_;

    bool load_scenario();
    void clear_screen_and_present();
    void stop_all_sound();
    void stop_music();

    std::unique_ptr<dialogs::DebugWindow> debug_window_;

    // The title notice's end on the platform clock; 0 while none is shown.
    uint64_t title_notice_until_us_ = 0;
    std::string last_screenshot_;
    // Reports a failure of the comfort code to the player once per kind of failure.
    bool comfort_write_failure_shown_ = false;

    const game::ModeRow* mode_ = nullptr;
    int dialogs_open_ = 0;
    bool quit_requested_ = false;
    bool live_ctrl_ = false;
    bool live_alt_ = false;
};

}  // namespace lv
