/*
 * Builds the headless JSON state dump. engine_state_json writes engine fields, the message log,
 * backlog, menu, debug flags and window, settings, text, pad and comfort. When a HeadlessPlatform
 * is given, it also writes what that platform recorded. write_subsystem_state_json then appends
 * the script, sound, story, map, title, extras and rollback sections to the same object.
 * write_dialog_json serves both the debug window's view and the headless open dialog.
 */
#include "shell/state_dump.h"

#include "game/engine.h"
#include "persist/json_writer.h"
#include "persist/shift_jis.h"
#include "persist/text_encoding.h"
#include "platform/headless/headless_platform.h"
#include "shell/extras_state_json.h"
#include "shell/map_state_json.h"
#include "shell/script_state_json.h"
#include "shell/story_state_json.h"
#include "shell/title_state_json.h"

namespace lv {

namespace {
const char* kind_name(platform::MessageBoxKind k) {
    // Any kind other than Ok is written as "yesno".
    return k == platform::MessageBoxKind::Ok ? "ok" : "yesno";
}
const char* answer_name(platform::MessageBoxResult r) {
    switch (r) {
        case platform::MessageBoxResult::Yes:
            return "yes";
        case platform::MessageBoxResult::No:
            return "no";
        // Covers Ok and any result not named above.
        default:
            return "ok";
    }
}
}  // namespace

namespace {

const char* control_kind_name(platform::ControlKind k) {
    using platform::ControlKind;
    switch (k) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Button:
            return "button";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::CheckBox:
            return "check";
        case ControlKind::Radio:
            return "radio";
        case ControlKind::Slider:
            return "slider";
        case ControlKind::Spin:
            return "spin";
        case ControlKind::Combo:
            return "combo";
        case ControlKind::List:
            return "list";
        case ControlKind::Group:
            return "group";
        case ControlKind::Picture:
            return "picture";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

}  // namespace

void write_dialog_json(const platform::DialogView& v, persist::JsonWriter& j) {
    j.begin_object().field("title", v.title).field("tab", v.tab);
    j.key("tabs").begin_array();
    for (const std::string& t : v.tabs) j.value(t);
    j.end_array();
    j.key("controls").begin_array();
    for (const platform::ControlView& c : v.controls) {
        j.begin_object()
            .field("id", c.id)
            .field("kind", control_kind_name(c.kind))
            .field("text", c.text)
            .field("value", c.value)
            .field("enabled", c.enabled);
        // Extra keys depend on the kind: min and max only for sliders and spins, width and height
        // only for pictures, items only for lists and combos.
        if (c.kind == platform::ControlKind::Slider || c.kind == platform::ControlKind::Spin)
            j.field("min", c.min).field("max", c.max);
        if (c.kind == platform::ControlKind::Picture)
            j.field("width", c.picture_width).field("height", c.picture_height);
        if (c.kind == platform::ControlKind::List || c.kind == platform::ControlKind::Combo) {
            j.key("items").begin_array();
            for (const std::string& item : c.items) j.value(item);
            j.end_array();
        }
        j.end_object();
    }
    j.end_array().end_object();
}

// headless may be null; then every platform-recorded key is omitted, not written as null.
std::string engine_state_json(Engine& e, const platform::HeadlessPlatform* headless) {
    using persist::sjis_to_utf8_lossy;
    // Game texts are in the game's encoding; keys (picture names) always Shift-JIS.
    const auto game_text = [&e](std::string_view text) {
        return persist::text_to_utf8_lossy(e.content.text.encoding, text);
    };
    persist::JsonWriter j;
    j.begin_object();
    j.field("mode_id", static_cast<int>(e.mode_id));
    j.field("ticks", e.ticks);
    j.field("mode_counter", e.mode_counter);
    j.field("skip_read", e.skip_read);
    j.field("line_read", e.line_read);
    j.field("window_hidden", e.window_hidden);
    j.field("shake_axis", e.shake_axis);
    j.field("next_transition", e.next_transition);
    j.field("font_slot", e.font_slot);
    j.field("force_voice", e.force_voice);
    j.field("text_position", e.text_position);
    j.field("ending_seen", static_cast<int>(e.ending_seen));
    j.field("speaker_name", game_text(e.speaker_name));
    j.field("message_text", game_text(e.message_text));
    j.key("message_log").begin_array();
    for (const auto& m : e.message_log) j.value(game_text(m.text));
    j.end_array();
    // Parallel to message_log: entry i holds the voice of log line i, or null when that line has
    // none.
    j.key("message_log_voices").begin_array();
    for (const auto& m : e.message_log) {
        if (m.voice)
            j.value(*m.voice);
        else
            j.null();
    }
    j.end_array();
    j.key("backlog").begin_object();
    j.field("open", e.backlog.open)
        .field("top", e.backlog.top)
        .field("last_top", e.backlog.last_top)
        .field("shown", e.backlog.rows.size())
        .field("count", e.message_log.size())
        .field("hovered", e.backlog.hovered);
    j.end_object();
    j.field("auto_advance", e.auto_advance);
    j.field("auto_advance_speed", e.comfort.auto_advance_speed);
    j.field("skip_all", e.skip_all);
    j.key("choice_list").begin_array();
    for (const auto& c : e.choice_list) j.value(game_text(c.text));
    j.end_array();
    j.key("seen_pictures").begin_array();
    for (const auto& [a, b] : e.seen_pictures)
        j.begin_array().value(sjis_to_utf8_lossy(a)).value(sjis_to_utf8_lossy(b)).end_array();
    j.end_array();

    j.key("menu").begin_array();
    for (const auto& m : e.menu.view())
        for (const auto& item : m.items) {
            // Menu items with command 0 are left out of the dump.
            if (item.command == 0) continue;
            j.begin_object()
                .field("command", item.command)
                .field("text", item.text)
                .field("enabled", item.enabled)
                .field("checked", item.checked)
                .end_object();
        }
    j.end_array();

    j.key("debug").begin_object();
    j.field("text_skip", e.debug.text_skip)
        .field("label_jump", e.debug.label_jump)
        .field("cg_all", e.debug.cg_all)
        .field("debug_window", e.debug.debug_window);
    // The "window" key is present only when the debug_window setting is on; it is null when the
    // setting is on but no window exists.
    if (e.debug.debug_window) {
        // What the engine fed the window last, and its page as it shows now; null once
        // the writer has closed it.
        j.key("window");
        if (const dialogs::DebugWindow* w = e.debug_window()) {
            j.begin_object();
            // Always exactly three texts, indices 0 to 2.
            j.key("texts").begin_array().value(w->text(0)).value(w->text(1)).value(w->text(2));
            j.end_array();
            j.field("label", w->label()).field("offset", w->offset());
            j.key("view");
            write_dialog_json(w->view(), j);
            j.end_object();
        } else {
            j.null();
        }
    }
    j.end_object();
    j.field("debug_status", sjis_to_utf8_lossy(e.debug_status));

    j.key("settings");
    write_settings_json(e, j);
    j.key("text").begin_object();
    const text::FontSlot* current = e.text.current_slot();
    const text::FontSlot* slot0 = e.text.find_slot(0);
    // Written as -1 when no slot is current; the family is empty when slot 0 or its location is
    // missing.
    j.field("current_slot", current ? current->id : -1);
    j.field("slot0_family", slot0 && slot0->location ? slot0->location->family : "");
    j.field("glyph_format", e.text.glyph_format()).field("shadow", e.text.shadow());
    // The content file's [text] mark: how the game's texts are written and laid out.
    j.field("encoding",
            e.content.text.encoding == persist::TextEncoding::utf8 ? "utf-8" : "shift-jis")
        .field("language", e.content.text.language)
        .field("wrap", e.content.text.wrap == game::WrapMode::words ? "words" : "characters");
    j.end_object();

    j.key("pad").begin_object();
    j.field("in_use", e.pad.in_use()).field("name", e.pad.name());
    j.field("vibrating", e.pad.vibrating()).field("vibrations", e.pad.vibrations_started());
    // Device-side vibration is known only to the headless platform, so these keys appear only with
    // it.
    if (headless) {
        j.field("device_vibrating", headless->vibrating_pad() != 0);
        j.field("device_vibrations", headless->vibrations());
    }
    j.end_object();

    j.key("comfort").begin_object();
    j.field("auto_advance_speed", e.comfort.auto_advance_speed)
        .field("copy_text_to_clipboard", e.comfort.copy_text_to_clipboard)
        .field("print_text", e.comfort.print_text)
        .field("line_breaking", e.comfort.line_breaking_rule);
    j.end_object();
    j.field("screenshot", e.last_screenshot());

    j.key("not_available").begin_array();
    for (const auto& op : e.unavailable()) j.value(op);
    j.end_array();

    if (headless) {
        j.key("message_boxes").begin_array();
        for (const auto& b : headless->message_boxes())
            j.begin_object()
                .field("text", b.text)
                .field("caption", b.caption)
                .field("kind", kind_name(b.kind))
                .field("answer", answer_name(b.answer))
                .end_object();
        j.end_array();
        j.field("fullscreen", headless->fullscreen());
        j.field("presents", headless->presents());
        j.field("window_title", headless->title());
        j.field("notice", headless->notice());
        j.field("minimized", headless->minimized());
        j.key("clipboard").begin_array();
        for (const std::string& text : headless->clipboard()) j.value(text);
        j.end_array();
        j.key("opened_urls").begin_array();
        for (const std::string& url : headless->opened_urls()) j.value(url);
        j.end_array();
        j.key("dialog");
        // Written as null when no dialog is open.
        if (const platform::Dialog* d = headless->open_dialog())
            write_dialog_json(d->view(), j);
        else
            j.null();
    }
    // The subsystem sections go into this same top-level object, after the headless keys.
    write_subsystem_state_json(e, j);
    j.end_object();
    return j.str();
}

}  // namespace lv

namespace lv {

namespace {
// Each line value is widened to int64_t before writing.
void write_lines(const audio::MixerLineValues& v, persist::JsonWriter& j) {
    j.begin_object()
        .field("speaker", static_cast<int64_t>(v.speaker))
        .field("wave", static_cast<int64_t>(v.wave))
        .field("midi", static_cast<int64_t>(v.midi))
        .field("cd", static_cast<int64_t>(v.cd))
        .end_object();
}

// Writes the sound state as one object. The voice entry name decodes as Shift-JIS, and the mixer
// and captured line levels use the same four-key layout from write_lines.
void write_sound_state_json(const audio::SoundState& s, persist::JsonWriter& j) {
    j.begin_object();
    j.field("device", s.device);
    j.field("voice_archive", s.voice_archive).field("voice_entry", s.voice_entry);
    j.field("voice_entry_name", persist::sjis_to_utf8_lossy(s.voice_entry_name));
    j.field("voice_number", s.voice_number).field("extra_voice_row", s.extra_voice_row);
    j.field("voice_playing", s.voice_playing);
    j.field("se_archive", s.se_archive)
        .field("se_entry", s.se_entry)
        .field("se_playing", s.se_playing);
    j.field("voice_volume", s.voice_volume).field("se_volume", s.se_volume);
    j.field("music_index", s.music_index).field("music_playing", s.music_playing);
    j.field("music_loop", s.music_loop)
        .field("direct_music", s.direct_music)
        .field("no_bgm", s.no_bgm);
    j.key("mixer_lines");
    write_lines(s.lines, j);
    j.key("captured_lines");
    write_lines(s.captured, j);
    j.end_object();
}
}  // namespace

void write_settings_json(Engine& e, persist::JsonWriter& j) {
    const auto& s = e.settings;
    j.begin_object();
    // int{} writes each flag-like setting as a JSON number. Being brace initialization, it stops
    // compiling if a field's type would narrow.
    j.field("use_directdraw", int{s.use_directdraw}).field("sound_on", int{s.sound_on});
    j.field("use_directmusic", int{s.use_directmusic}).field("no_music", int{s.no_music});
    j.field("keep_window_mode", int{s.keep_window_mode});
    j.field("message_speed", int{s.message_speed}).field("effect_speed", int{s.effect_speed});
    j.field("antialias_level", s.antialias_level).field("drop_shadow", int{s.drop_shadow});
    // Fixed text fields go through text_of and then Shift-JIS decoding.
    j.field("font_face", persist::sjis_to_utf8_lossy(persist::text_of(s.font_face)));
    j.field("windowed", int{s.windowed}).field("confirm_exit", int{s.confirm_exit});
    j.field("confirm_new_game", int{s.confirm_new_game});
    j.field("speaker_volume", s.speaker_volume).field("midi_volume", s.midi_volume);
    j.field("wave_volume", s.wave_volume).field("cd_volume", s.cd_volume);
    j.field("voice_volume", s.voice_volume).field("se_volume", s.se_volume);
    j.field("save_confirm_overwrite", int{s.save_confirm_overwrite});
    j.field("save_close_on_double_click", int{s.save_close_on_double_click});
    j.field("save_select_last", int{s.save_select_last});
    j.field("save_select_skip_auto", int{s.save_select_skip_auto});
    j.field("load_confirm", int{s.load_confirm});
    j.field("load_close_on_double_click", int{s.load_close_on_double_click});
    j.field("load_select_last", int{s.load_select_last});
    j.field("load_select_skip_auto", int{s.load_select_skip_auto});
    j.field("auto_save_on", int{s.auto_save_on}).field("auto_save_slot", s.auto_save_slot);
    j.field("last_saved_slot", s.last_saved_slot)
        .field("last_any_saved_slot", s.last_any_saved_slot);
    j.field("auto_save_comment",
            persist::sjis_to_utf8_lossy(persist::text_of(s.auto_save_comment)));
    j.field("save_comment", persist::sjis_to_utf8_lossy(persist::text_of(s.save_comment)));
    j.field("pad_enabled", int{s.pad_enabled});
    j.field("pad_name", persist::sjis_to_utf8_lossy(persist::text_of(s.pad_name)));
    j.key("pad_assignment").begin_array();
    // The pad assignment array is written in full, zeros included.
    for (int32_t a : s.pad_assignment) j.value(a);
    j.end_array();
    j.end_object();
}

// Writes each subsystem section under its own key into an object that the caller has already
// opened and will close.
void write_subsystem_state_json(Engine& e, persist::JsonWriter& j) {
    j.key("script");
    shell::write_script_state_json(e, j);
    j.key("sound");
    write_sound_state_json(e.sound.state(), j);
    j.key("story");
    shell::write_story_state_json(e, j);
    j.key("map");
    shell::write_map_state_json(e, j);
    j.key("title");
    shell::write_title_state_json(e, j);
    j.key("extras");
    shell::write_extras_state_json(e, j);
    // Last, so that its `position` never shadows the script's for a reader of the first key.
    j.key("rollback").begin_object();
    // "depth" holds the rollback's size(), while "limit" holds its depth().
    j.field("depth", e.rollback.size())
        .field("position", e.rollback.position())
        .field("limit", e.rollback.depth());
    j.end_object();
}

}  // namespace lv
