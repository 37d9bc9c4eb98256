#pragma once
// How the sound system asks for a message box: text and caption (UTF-8). The engine
// shows it, owned by its main window; without a sink nothing is shown.
#include <functional>
#include <string>

namespace lv::audio {

using MessageSink = std::function<void(const std::string& text, const std::string& caption)>;

}  // namespace lv::audio
