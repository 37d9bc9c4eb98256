#pragma once
// Auto-advance: while it is on, the click wait goes on by itself once the message has had
// its time. A voiced message waits for its voice to end and then a short pause; a message
// without a voice waits for a time that grows with its length. The speed setting (1
// slowest .. 10 fastest, 5 by default) scales both. Any click or key turns it off, and so
// do choices and maps; it is never saved.
#include <cstdint>
#include <string_view>

#include "persist/text_encoding.h"

namespace lv {
class Engine;
}  // namespace lv

namespace lv::game {

// Without a voice: 1 s to take the message in plus 80 ms a character, about twelve
// characters a second, which is an unhurried reading pace for Japanese. With a voice: 0.5 s
// after it ends. Both at speed 5; the other speeds scale them (percent).
inline constexpr int kReadingBaseMs = 1000;
inline constexpr int kReadingPerCharacterMs = 80;
inline constexpr int kAfterVoiceMs = 500;
inline constexpr int kSpeedPercent[10] = {200, 170, 145, 120, 100, 85, 70, 55, 45, 35};

// Characters of a message in the game's encoding, line feeds not counted.
int message_characters(std::string_view text, persist::TextEncoding encoding);
// Ticks (30 a second) a message of `characters` waits without a voice at `speed`.
int reading_ticks(int characters, int speed);
// Ticks a voiced message waits after its voice has ended, at `speed`.
int after_voice_ticks(int speed);

// One tick of the click wait with auto-advance on: true when it is time to go on.
bool auto_advance_due(Engine& e);

}  // namespace lv::game
