// The comfort options: LantrnVo.ini read at start-up and written when the player changes
// one, and what each option switches in the running game.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/engine.h"
#include "persist/comfort_file.h"
#include "persist/save_file.h"
#include "persist/text_encoding.h"

namespace lv {

namespace {

void show_options(Engine& e) {
    e.menu.check(game::cmd::TextToClipboard, e.comfort.copy_text_to_clipboard);
    e.menu.check(game::cmd::TextToStdout, e.comfort.print_text);
    e.text.set_line_breaking(e.comfort.line_breaking_rule);
    e.rollback.set_depth(e.comfort.rollback_depth);
}

}  // namespace

void Engine::load_comfort_settings() {
    comfort = persist::read_comfort_settings(save_path(persist::kComfortFileName));
    show_options(*this);
    std::error_code ec;
    menu.set_quick_file_exists(
        std::filesystem::is_regular_file(save_path(persist::kQuickSaveFileName), ec));
}

void Engine::change_comfort_settings(const persist::ComfortSettings& next) {
    // A player who never changes an option gets no file of ours.
    if (next == comfort) return;
    comfort = next;
    show_options(*this);
    const auto report = [this](int) {
        // The options still hold for this run; one box per run is enough.
        if (comfort_write_failure_shown_) return;
        comfort_write_failure_shown_ = true;
        message_box(std::string(persist::kComfortFileName) + " を保存できませんでした");
    };
    const std::string path = save_path(persist::kComfortFileName);
    if (persist::write_comfort_settings(comfort, path))
        on_write_failure(path, report);
    else
        report(0);
}

void Engine::hook_message(const std::string& speaker, const std::string& text) {
    if (!comfort.copy_text_to_clipboard && !comfort.print_text) return;
    const persist::TextEncoding encoding = content.text.encoding;
    std::string line = persist::text_to_utf8_lossy(encoding, speaker);
    if (!line.empty()) line += "「";
    line += persist::text_to_utf8_lossy(encoding, text);
    if (!speaker.empty()) line += "」";
    if (comfort.copy_text_to_clipboard) platform.set_clipboard_text(line);
    if (comfort.print_text) {
        // One line per message: the line feeds of the layout become spaces.
        std::string one_line = line;
        for (char& c : one_line)
            if (c == '\n' || c == '\r') c = ' ';
        std::fputs((one_line + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
}

}  // namespace lv
