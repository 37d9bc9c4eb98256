// The engine's side of the debug window: opening it, the feed after every tick and the
// position it shows.
#include "dialogs/debug_window.h"

#include "game/engine.h"
#include "persist/text_encoding.h"

namespace lv {

namespace {

// The status texts are formatted into 2048 bytes: what fits, never half a character.
constexpr size_t kStatusTextBytes = 2047;

// Cuts `text` to at most 2047 bytes by whole characters of `encoding`, then converts it to UTF-8,
// replacing what cannot be converted. Shift-JIS is the default; only the message slot passes the
// game's own encoding.
std::string status_text(const std::string& text,
                        persist::TextEncoding encoding = persist::TextEncoding::shift_jis) {
    return persist::text_to_utf8_lossy(encoding,
                                       persist::text_prefix(encoding, text, kStatusTextBytes));
}

}  // namespace

// Does nothing when the setting is off or a window is already kept. The window is kept only if the
// platform shows it; otherwise it is destroyed on return. Its jump callback runs debug_jump on
// this engine.
void Engine::open_debug_window() {
    if (!debug.debug_window || debug_window_) return;
    auto window = std::make_unique<dialogs::DebugWindow>(flags, script.labels(),
                                                         [this](int index) { debug_jump(index); });
    if (!platform.open_tool_window(*window)) return;
    debug_window_ = std::move(window);
}

void Engine::close_debug_window() {
    if (!debug_window_) return;
    platform.close_tool_window();
    debug_window_.reset();
}

// Null also once the window reports a result, even though its model is still held.
const dialogs::DebugWindow* Engine::debug_window() const {
    if (!debug_window_ || debug_window_->result()) return nullptr;
    return debug_window_.get();
}

// Finds the offset of the label last jumped to (-1 when it is not in the table), then picks the
// entry with the greatest offset strictly between that and the current position. For example, with
// the jump to the label at 100 and labels at 200 and 300, position 250 gives the label at 200.
// When two entries share an offset, the later one wins.
script::ScriptPosition Engine::debug_position() const {
    const auto& labels = script.labels();
    const int32_t jumped_to = script.current_label();
    int64_t start = -1;
    for (const auto& entry : labels)
        if (entry.label == jumped_to) {
            start = entry.offset;
            break;
        }
    const int64_t now = script.position();
    script::ScriptPosition p{0, script.label_offset()};
    int64_t passed_at = -1;
    for (const auto& entry : labels)
        if (entry.offset > start && entry.offset < now && entry.offset >= passed_at) {
            passed_at = entry.offset;
            p.label = entry.label;
        }
    return p;
}

// Fills slot 0 with the seen pictures as "name-part-" pairs, slot 1 with the debug status and slot
// 2 with speaker and message. It then sends the position.
void Engine::feed_debug_window() {
    if (!debug_window_ || debug_window_->result()) return;
    std::string pictures;
    for (const auto& [first, second] : seen_pictures) {
        pictures += first + "-" + second + "-";
        // Once past 2047 bytes, more pairs would only be cut off by status_text.
        if (pictures.size() > kStatusTextBytes) break;
    }
    debug_window_->set_text(0, status_text(pictures));
    debug_window_->set_text(1, status_text(debug_status.c_str()));
    debug_window_->set_text(2,
                            status_text(speaker_name + "\n" + message_text, content.text.encoding));
    const script::ScriptPosition p = debug_position();
    debug_window_->set_position(p.label, p.offset);
}

}  // namespace lv
