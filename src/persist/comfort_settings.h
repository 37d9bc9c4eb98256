#pragma once
// The options of the comforts the original lacks (auto-advance, text hook, line breaking,
// rollback).
// They live in their own file beside the game, never in sys_.dat, so the original's files
// stay byte for byte what the original would write.

namespace lv::persist {

struct ComfortSettings {
    // Auto-advance speed, 1 (slowest) to 10 (fastest).
    int auto_advance_speed = 5;
    // Text hook: each new message copied to the clipboard / printed on standard output.
    bool copy_text_to_clipboard = false;
    bool print_text = false;
    // Keeps closing punctuation and small kana off the start of a line; off keeps the
    // original layout exact.
    bool line_breaking_rule = false;
    // Rollback: how many stops of the story are kept to go back to; 0 turns it off.
    int rollback_depth = 200;
    bool operator==(const ComfortSettings&) const = default;
};

}  // namespace lv::persist
