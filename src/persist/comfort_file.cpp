/*
 * Turns the comfort options into INI text and back, and reads or replaces the file that holds
 * them. Parsing looks up each key in the [Comfort] section, converts it with from_chars, and keeps
 * the struct's default unless the whole value is a number within that option's range. Formatting
 * clamps the two numeric options before writing, so a file it writes holds no value that parsing
 * would discard. Reading caps the file at 64 KiB and gives the defaults when it cannot be opened;
 * writing goes through replace_file_contents.
 */
#include "persist/comfort_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>

#include "persist/file_contents.h"
#include "persist/ini_file.h"

namespace lv::persist {

namespace {

constexpr std::string_view kSection = "Comfort";
// Far beyond the few lines written; a larger file is not ours to read whole.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr int kSpeedMin = 1;
constexpr int kSpeedMax = 10;
constexpr int kDepthMin = 0;
constexpr int kDepthMax = 1000;

// The whole value must be a decimal integer: "5x" stops from_chars before the end and "" fails
// outright, both giving nullopt; a number too large for int gives result_out_of_range and is
// refused too.
std::optional<int> number(std::string_view text, std::string_view key) {
    const std::optional<std::string> value = find_ini_value(text, kSection, key);
    if (!value) return std::nullopt;
    int n = 0;
    const char* end = value->data() + value->size();
    const auto [at, error] = std::from_chars(value->data(), end, n);
    if (error != std::errc() || at != end) return std::nullopt;
    return n;
}

void read_flag(std::string_view text, std::string_view key, bool& out) {
    const std::optional<int> n = number(text, key);
    // Only 0 or 1 change the flag; "2" or "yes" leave `out` as it was, which is the
    // ComfortSettings default.
    if (n && (*n == 0 || *n == 1)) out = *n == 1;
}

}  // namespace

ComfortSettings parse_comfort_settings(std::string_view text) {
    ComfortSettings s;
    // An out-of-range speed such as 11 is dropped whole, leaving 5, rather than clamped to 10.
    if (const std::optional<int> speed = number(text, "AutoAdvanceSpeed");
        speed && *speed >= kSpeedMin && *speed <= kSpeedMax)
        s.auto_advance_speed = *speed;
    read_flag(text, "CopyTextToClipboard", s.copy_text_to_clipboard);
    read_flag(text, "PrintText", s.print_text);
    read_flag(text, "LineBreaking", s.line_breaking_rule);
    // Likewise RollbackDepth=-1 or 5000 keeps 200; 0 is accepted and stays 0.
    if (const std::optional<int> depth = number(text, "RollbackDepth");
        depth && *depth >= kDepthMin && *depth <= kDepthMax)
        s.rollback_depth = *depth;
    return s;
}

std::string format_comfort_settings(const ComfortSettings& s) {
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    std::string text = "[Comfort]\n";
    // Clamping here means a speed of 0 in memory is written as 1 and a depth of 1500 as 1000.
    text += "AutoAdvanceSpeed=" +
            std::to_string(std::clamp(s.auto_advance_speed, kSpeedMin, kSpeedMax)) + "\n";
    text += std::string("CopyTextToClipboard=") + flag(s.copy_text_to_clipboard) + "\n";
    text += std::string("PrintText=") + flag(s.print_text) + "\n";
    text += std::string("LineBreaking=") + flag(s.line_breaking_rule) + "\n";
    text += "RollbackDepth=" + std::to_string(std::clamp(s.rollback_depth, kDepthMin, kDepthMax)) +
            "\n";
    return text;
}

ComfortSettings read_comfort_settings(const std::string& path) {
    const std::optional<std::vector<uint8_t>> bytes = read_file_contents(path, kMaxFileBytes);
    // A file over 64 KiB is not refused: its first 64 KiB are parsed.
    if (!bytes) return {};
    return parse_comfort_settings(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

bool write_comfort_settings(const ComfortSettings& settings, const std::string& path) {
    const std::string text = format_comfort_settings(settings);
    // The text is handed over as bytes; the old file is replaced only through the
    // temporary-and-rename path, so false leaves it as it was.
    return replace_file_contents(
        path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace lv::persist
