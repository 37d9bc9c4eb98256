// The save and load dialogs opened from the menu (and the title's continue button).
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>

#include "dialogs/save_load_dialog.h"
#include "game/game_support.h"
#include "persist/pending_replacements.h"
#include "persist/save_file.h"
#include "persist/shift_jis.h"

namespace lv {

namespace {

// The file's time from stat: the C++ library of the web build's compiler has no
// file_clock::to_sys.
std::optional<std::tm> local_write_time(const std::string& path) {
    struct stat st {};
    // A failed stat or time conversion gives nothing, and read_slot then reports the slot as
    // having no info.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    const std::time_t t = st.st_mtime;
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::nullopt;
    return local;
}

}  // namespace

bool Engine::save_reporting(const std::string& path, const std::string& failure) {
    // The failure text is captured by value, so the callback can be stored and shown later. The
    // error code it receives is ignored.
    const auto report = [this, failure](int) { message_box(failure); };
    // A save that fails at once is reported now. A save that succeeds is handed to
    // on_write_failure, which keeps the callback only while replacements are pending, so a failure
    // settled on a later tick is shown the same way.
    if (!save_game(path, 1)) {
        report(errno);
        return false;
    }
    on_write_failure(path, report);
    return true;
}

bool Engine::load_reporting(const std::string& path) {
    std::string why;
    if (load_game(path, &why)) return true;
    // The reason load_game gives is shown on its own line below the message.
    message_box("読み込みに失敗しました\n" + why);
    return false;
}

dialogs::SaveLoadHooks Engine::save_load_hooks() {
    dialogs::SaveLoadHooks h;
    h.read_slot = [this](int slot) -> std::optional<dialogs::SlotInfo> {
        const std::string path = save_path(persist::save_file_name(slot));
        const std::optional<std::string> comment = persist::read_save_comment(path);
        if (!comment) return std::nullopt;
        const std::optional<std::tm> written = local_write_time(path);
        // A slot whose comment can be read but whose time cannot is reported the same as an empty
        // one.
        if (!written) return std::nullopt;
        return dialogs::SlotInfo{*written, *comment};
    };
    h.slot_exists = [this](int slot) {
        const std::string path = save_path(persist::save_file_name(slot));
        // A first save into the slot may still wait for its rename.
        persist::finish_replacements(path);
        std::error_code ec;
        // Filesystem errors go into ec and read as the slot not existing.
        return std::filesystem::is_regular_file(path, ec);
    };
    h.ask = [this](const std::string& question) {
        return message_box(question, platform::MessageBoxKind::YesNo) ==
               platform::MessageBoxResult::Yes;
    };
    h.consume_click_edges = [this] {
        // Each key_pressed call is made only to consume that key's pending press edge; the results
        // are discarded.
        keys.key_pressed(platform::vk::LButton);
        keys.key_pressed(platform::vk::Return);
    };
    h.save = [this](int slot) {
        return save_reporting(save_path(persist::save_file_name(slot)),
                              "セーブできませんでした (スロット " + std::to_string(slot) + ")");
    };
    h.load = [this](int slot) { return load_reporting(save_path(persist::save_file_name(slot))); };
    // The hooks convert comments between Shift JIS and UTF-8 for the dialog. Going back to Shift
    // JIS keeps only the characters it can hold.
    h.to_utf8 = [](const std::string& sjis) { return persist::sjis_to_utf8_lossy(sjis); };
    h.to_sjis = [](const std::string& utf8) {
        return persist::utf8_to_sjis_keeping_what_fits(utf8);
    };
    return h;
}

void Engine::show_save_dialog() {
    // Both dialogs get a fresh set of the same hooks bound to this engine and differ only in their
    // Kind.
    dialogs::SaveLoadDialog dialog(dialogs::SaveLoadDialog::Kind::Save, settings, saved_settings,
                                   save_load_hooks());
    run_dialog(dialog);
}

void Engine::show_load_dialog() {
    dialogs::SaveLoadDialog dialog(dialogs::SaveLoadDialog::Kind::Load, settings, saved_settings,
                                   save_load_hooks());
    run_dialog(dialog);
}

}  // namespace lv
