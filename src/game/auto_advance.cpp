/*
 * Turns a message's length, or the end of its voice, into a tick count scaled by the speed
 * setting, and counts ticks on the engine until that count is reached.
 */
#include "game/auto_advance.h"

#include <algorithm>

#include "game/engine.h"
#include "persist/text_encoding.h"

namespace lv::game {

namespace {
constexpr int kTicksPerSecond = 30;

int percent_of(int speed) {
    // Speeds outside 1..10 are clamped, so 0 behaves as 1 (200%).
    return kSpeedPercent[std::clamp(speed, 1, 10) - 1];
}

int ms_to_ticks(int64_t ms) {
    // Rounds up to whole ticks: 20 characters at speed 10 give 2600 ms × 35% = 910 ms, which is 28
    // ticks.
    return static_cast<int>((ms * kTicksPerSecond + 999) / 1000);
}
}  // namespace

int message_characters(std::string_view text, persist::TextEncoding encoding) {
    int count = 0;
    for (const persist::TextChar& c : persist::TextChars(encoding, text))
        if (c.bytes != "\n") ++count;
    return count;
}

int reading_ticks(int characters, int speed) {
    const int64_t ms = kReadingBaseMs + int64_t{kReadingPerCharacterMs} * std::max(0, characters);
    return ms_to_ticks(ms * percent_of(speed) / 100);
}

int after_voice_ticks(int speed) {
    return ms_to_ticks(int64_t{kAfterVoiceMs} * percent_of(speed) / 100);
}

bool auto_advance_due(Engine& e) {
    if (e.sound.voice_channel().is_playing()) {
        // Counting starts again when the voice ends.
        e.line_voiced = true;
        e.auto_wait_ticks = 0;
        return false;
    }
    ++e.auto_wait_ticks;
    const int speed = e.comfort.auto_advance_speed;
    // A line that had a voice waits the after-voice pause, e.g. 15 ticks at speed 5; otherwise it
    // waits the reading time for its character count.
    const int needed =
        e.line_voiced
            ? after_voice_ticks(speed)
            : reading_ticks(message_characters(e.message_text, e.content.text.encoding), speed);
    return e.auto_wait_ticks >= needed;
}

}  // namespace lv::game
