/*
 * Forwards the synthesizer and MIDI file player calls to the page's Module.lvMusic object through
 * inline JavaScript, with one EM_JS function per call. Each JavaScript function looks the object
 * up afresh, and when it is absent returns 0 or does nothing. The C++ wrappers turn those ints
 * into bools and, for rendering, into silence.
 */
#include "audio/web/music_bridge.h"

#include <emscripten.h>

#include <algorithm>

namespace lv::audio::web {

namespace {

// The bytes are copied out of the runtime's memory: the synthesizer has its own.
// (JavaScript: kept from the C++ formatter.)
// clang-format off
EM_JS(int, js_available, (), { return Module["lvMusic"] ? 1 : 0; });
EM_JS(int, js_load_soundfont, (const uint8_t* data, size_t size), {
    const m = Module["lvMusic"];
    return m && m.loadSoundFont(HEAPU8.slice(data, data + size)) ? 1 : 0;
});
EM_JS(void, js_short, (int status, int d1, int d2), {
    const m = Module["lvMusic"];
    if (m) m.shortMessage(status, d1, d2);
});
EM_JS(void, js_sysex, (const uint8_t* data, size_t size), {
    const m = Module["lvMusic"];
    if (m) m.sysex(HEAPU8.slice(data, data + size));
});
EM_JS(void, js_all_notes_off, (), {
    const m = Module["lvMusic"];
    if (m) m.allNotesOff();
});
// The page returns two float arrays of `frames` samples each. They are interleaved into the
// caller's buffer, left at even indices and right at odd ones. The function returns 0 when there
// is no synthesizer, so music_render writes silence instead.
EM_JS(int, js_render, (int16_t* out, size_t frames), {
    const m = Module["lvMusic"];
    if (!m) return 0;
    const [left, right] = m.render(frames);
    const at = out >> 1;
    for (let i = 0; i < frames; ++i) {
        // out is a byte address while HEAP16 is indexed by 16-bit element, hence out >> 1 above. A
        // sample of 1.0 scales to 32768 and is clamped to 32767, -1.0 gives -32768, and 0.5 gives
        // 16384.
        HEAP16[at + 2 * i] = Math.max(-32768, Math.min(32767, Math.round(left[i] * 32768)));
        HEAP16[at + 2 * i + 1] = Math.max(-32768, Math.min(32767, Math.round(right[i] * 32768)));
    }
    return 1;
});
EM_JS(int, js_player_load, (const uint8_t* data, size_t size), {
    const m = Module["lvMusic"];
    return m && m.playerLoad(HEAPU8.slice(data, data + size)) ? 1 : 0;
});
EM_JS(int, js_player_play, (int loops, int start_tick), {
    const m = Module["lvMusic"];
    return m && m.playerPlay(loops, start_tick) ? 1 : 0;
});
// Without the synthesizer this reports tick 0, which the MIDI file player keeps as its resume
// position.
EM_JS(int, js_player_stop, (), {
    const m = Module["lvMusic"];
    return m ? m.playerStop() : 0;
});
EM_JS(int, js_player_playing, (), {
    const m = Module["lvMusic"];
    return m && m.playerPlaying() ? 1 : 0;
});
EM_JS(void, js_player_close, (), {
    const m = Module["lvMusic"];
    if (m) m.playerClose();
});
// clang-format on

}  // namespace

bool music_available() {
    return js_available() != 0;
}

bool music_load_soundfont(std::span<const uint8_t> bytes) {
    return js_load_soundfont(bytes.data(), bytes.size()) != 0;
}

void music_short_message(int status, int data1, int data2) {
    js_short(status, data1, data2);
}

void music_sysex(std::span<const uint8_t> body) {
    if (!body.empty()) js_sysex(body.data(), body.size());
}

void music_all_notes_off() {
    js_all_notes_off();
}

void music_render(int16_t* out, std::size_t frames) {
    if (!js_render(out, frames)) std::fill(out, out + frames * 2, int16_t{0});
}

bool music_player_load(std::span<const uint8_t> file) {
    return js_player_load(file.data(), file.size()) != 0;
}

bool music_player_play(int loops, int start_tick) {
    return js_player_play(loops, start_tick) != 0;
}

int music_player_stop() {
    return js_player_stop();
}

bool music_player_playing() {
    return js_player_playing() != 0;
}

void music_player_close() {
    js_player_close();
}

}  // namespace lv::audio::web
