#pragma once
// The JSON dump of the engine state that the headless run writes at its end.
#include <string>

namespace lv {
class Engine;
namespace platform {
class HeadlessPlatform;
struct DialogView;
}  // namespace platform

namespace persist {
class JsonWriter;
}

// The open dialog: title, page, controls (number, kind, text, value, enabled; a list's or
// combo's lines), texts in UTF-8.
void write_dialog_json(const platform::DialogView& view, persist::JsonWriter& j);

// Texts held as Shift-JIS are written as UTF-8.
std::string engine_state_json(Engine& engine, const platform::HeadlessPlatform* headless);

// The settings block by field name.
void write_settings_json(Engine& engine, persist::JsonWriter& j);
// Each subsystem's own part of the state (script, graphics, sound, ...).
void write_subsystem_state_json(Engine& engine, persist::JsonWriter& j);
}  // namespace lv
