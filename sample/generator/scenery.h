#pragma once
// The sample game's pictures drawn from code: backgrounds, characters, event pictures,
// eye-catch panels and faces. Every function draws the same picture on every run.
#include <string>

#include "canvas.h"
#include "text_painter.h"

namespace sample {

// 640x480 backgrounds by part name ("港", "灯台", ...); false for an unknown name.
bool draw_background(const std::string& part, Canvas& out);
// 640x480 event pictures by part name.
bool draw_event(const std::string& part, Canvas& out);
// The list of parts each of the above knows, in archive order.
const std::vector<std::string>& background_parts();
const std::vector<std::string>& event_parts();

// A character standing at the bottom of the canvas: who ("ミナ", "ソラ", "祖母") and an
// expression ("通常", "笑顔", "困り", "驚き", "寂しげ"). `left`/`top` give where the
// returned picture lies on the 640x480 canvas.
struct Figure {
    Canvas picture;
    int left = 0, top = 0;
};
bool draw_character(const std::string& who, const std::string& expression, Figure& out);

// A face for the map panel: 220x160, the name written along its foot. "空き" is the
// panel shown when nobody is there (its foot left free for the place's caption).
Canvas draw_face(const std::string& who, TextPainter& text);

// Full-screen eye-catch panel with a title ("二日目", ...).
Canvas draw_panel(const std::string& title, TextPainter& text);

}  // namespace sample
