/*
 * Splits a game message into speaker and message, and reduces a speaker to the name the balloon
 * logic compares; both work on byte views in the game's encoding and use the bracket and dot
 * constants of the header.
 */
#include "persist/spoken_line.h"

namespace lv::persist {

SpokenLine split_spoken_line(std::string_view text, const std::vector<std::string>& speaker_names,
                             TextEncoding encoding) {
    SpokenLine line;
    // Narration keeps the whole text, so every early return below yields it unchanged.
    line.message = std::string(text);
    bool listed = false;
    for (const std::string& name : speaker_names) listed = listed || text.starts_with(name);
    if (!listed) return line;
    const std::string_view open = kOpenQuote.in(encoding);
    size_t p = std::string_view::npos;
    // The search goes character by character, so a Shift-JIS trail byte can never start a false
    // match.
    for (const TextChar& c : TextChars(encoding, text))
        if (c.bytes == open) {
            p = c.offset;
            break;
        }
    // Zero means no name stands before the bracket, which stays narration.
    if (p == 0 || p == std::string_view::npos) return line;
    line.speaker = std::string(text.substr(0, p));
    std::string_view message = text.substr(p + open.size());
    const std::string_view close = kCloseQuote.in(encoding);
    // For example "A「hi」" gives speaker "A" and message "hi".
    if (text_ends_with_char(encoding, message, close)) message.remove_suffix(close.size());
    line.message = std::string(message);
    return line;
}

std::string balloon_name(std::string_view speaker,
                         const std::vector<std::pair<std::string, std::string>>& aliases,
                         TextEncoding encoding) {
    std::string_view name = speaker;
    const std::string_view mark = kMiddleDot.in(encoding);
    if (name.starts_with(mark)) {
        name.remove_prefix(mark.size());
        // The trailing dot goes only after a leading one, so "・A・" becomes "A" but "A・" stays as
        // it is.
        if (text_ends_with_char(encoding, name, mark)) name.remove_suffix(mark.size());
    }
    for (const auto& [label, character] : aliases)
        if (label == name || label == speaker) return character;
    return std::string(name);
}

}  // namespace lv::persist
