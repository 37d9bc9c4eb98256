// Instructions 1-10 and 16: what the scenario shows and how it waits.
#include "game/presentation_ops.h"

#include <vector>

#include "game/game_support.h"
#include "game/story_modes.h"
#include "game/story_texts.h"
#include "persist/text_encoding.h"
#include "scene/compositor.h"
#include "script/decimal_value.h"

namespace lv::game {

using scene::kBackground;
using scene::kCharacter;
using scene::kEvent;

namespace {

// A count byte, then that many strings; a count of 0 gives an empty list.
std::vector<std::string> read_string_list(script::ScriptReader& r) {
    std::vector<std::string> list(r.read_byte());
    for (auto& s : list) r.read_string(s);
    return list;
}

// An index past the end gives one shared empty string, so callers can ask for operands the script
// left out without checking the size.
const std::string& argument(const std::vector<std::string>& args, size_t i) {
    static const std::string none;
    return i < args.size() ? args[i] : none;
}

// Instruction 6 and the plain fade: compose the new scene and fade to it.
bool start_transition(Engine& e) {
    e.menu.enable(game::cmd::HideWindow, false);
    e.compositor.compose_next();
    e.install(game::transition);
    // The freshly installed mode counts from zero.
    e.mode_counter = 0;
    e.execute_flag = true;
    return false;
}

void hide_upper_layers(Engine& e) {
    e.compositor.hide_layer(kCharacter);
    e.compositor.hide_layer(kEvent);
}

// Kind 1: the panel and the next scene's layers; the eye-catch composes them itself.
bool start_eye_catch(Engine& e, const std::vector<std::string>& args) {
    auto& extras = e.compositor.extras_pictures();
    // Makes sure a first extras picture exists to hold the panel; a missing name or a negative
    // load result frees it, leaving no panel.
    if (extras.empty()) extras.emplace_back();
    graphics::Picture& panel = extras.front();
    if (args.empty() || panel.load_named(e.compositor.scene_archive(), texts::kPanel, args[0]) < 0)
        panel.free();
    e.mode_counter = game::kEyeCatchFirstStep;
    e.allow_save(false);
    e.compositor.date().stop();
    auto& c = e.compositor;
    // The argument count decides each layer: three or more set the background from args 1 and 2,
    // otherwise it becomes colour 1. At least six make the character layer from args 3-5, and at
    // least nine make the event layer from args 6-8; a layer without enough arguments is hidden.
    if (args.size() >= 3) {
        c.set_layer(kBackground, args[1], args[2]);
    } else {
        c.set_background_colour(1);
    }
    if (args.size() >= 6)
        c.set_layer_composite(kCharacter, args[3], args[4], args[5]);
    else
        c.hide_layer(kCharacter);
    if (args.size() >= 9)
        c.set_layer_composite(kEvent, args[6], args[7], args[8]);
    else
        c.hide_layer(kEvent);
    e.install(game::eye_catch);
    e.execute_flag = true;
    return false;
}

}  // namespace

SpokenLine split_speaker(const game::ContentTables& content, std::string_view text) {
    return persist::split_spoken_line(text, content.speaker_names, content.text.encoding);
}

std::string log_entry(const SpokenLine& line, persist::TextEncoding encoding) {
    // Narration has no speaker, so it is logged as the message alone, with no name line.
    if (line.speaker.empty()) return line.message;
    std::string entry(game::shown_name(line.speaker, encoding));
    entry += '\n';
    if (!line.message.empty()) {
        entry += texts::kOpenQuote.in(encoding);
        entry += line.message;
        entry += texts::kCloseQuote.in(encoding);
    }
    return entry;
}

// Operands 0, 1, 2, -1 and -2 give slots 0, 2, 3, 4 and 5, so slot 1 is never chosen here. Any
// other operand gives nothing, and op_set_font then leaves the font as it was.
std::optional<int> font_slot_for(int value) {
    switch (value) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 3;
        case -1:
            return 4;
        case -2:
            return 5;
        default:
            return std::nullopt;
    }
}

// Operands 0-5 become 1-6 and anything larger is capped, so 9 gives 6.
int32_t next_transition_for(uint8_t value) {
    return value < 6 ? value + 1 : 6;
}

bool op_clear_choices(Engine& e) {
    if (e.execute_flag) e.choice_list.clear();
    continue_script(e);
    write_debug_text(e, script::op::ClearChoices);
    return false;
}

bool op_add_choice(Engine& e) {
    const uint8_t number = e.script.read_byte();
    std::string text;
    e.script.read_string(text);
    // Every instruction with operands returns true at once when reading them overran, before it
    // acts or advances the script.
    if (operands_overran(e)) return true;
    if (e.execute_flag) e.choice_list.push_back({text, number});
    continue_script(e);
    write_debug_text(e, script::op::AddChoice, int{number}, text.c_str());
    return false;
}

bool op_wait_choice(Engine& e) {
    // Skipping never passes a choice, not even one the script skips.
    e.stop_skip_read();
    game::stop_at_decision(e);
    // When not executing, no choice screen appears and the script moves on, but skipping has
    // already been stopped above.
    if (!e.execute_flag) return continue_script(e);
    e.install(game::choice);
    e.mode_counter = 0;
    // Just outside the first choice, so none is highlighted until the player moves.
    const graphics::PixelPoint p = e.compositor.first_choice_point();
    e.platform.warp_cursor(p.x - 1, p.y - 1);
    write_debug_text(e, script::op::WaitChoice);
    return false;
}

bool op_preset(Engine& e) {
    const uint8_t layer = e.script.read_byte();
    const uint8_t value = e.script.read_byte();
    if (operands_overran(e)) return true;
    if (e.execute_flag) {
        // For the background the operand is a colour. For the character and event layers any
        // preset hides the layer and the operand is unused. Other layers are ignored.
        if (layer == kBackground)
            e.compositor.set_background_colour(value);
        else if (layer == kCharacter || layer == kEvent)
            e.compositor.hide_layer(layer);
    }
    continue_script(e);
    write_debug_text(e, script::op::Preset);
    return false;
}

bool op_load_picture(Engine& e) {
    const uint8_t layer = e.script.read_byte();
    const std::vector<std::string> names = read_string_list(e.script);
    if (operands_overran(e)) return true;
    // The flag is read before continue_script, so nothing that call does to it changes what this
    // instruction does.
    const bool act = e.execute_flag;
    continue_script(e);
    if (act) {
        auto& c = e.compositor;
        // One name is paired with texts::kNoName, two names set the layer directly, and three or
        // more build a composite from the first three. An empty list changes nothing.
        if (names.size() == 1)
            c.set_layer(layer, names[0], texts::kNoName);
        else if (names.size() == 2)
            c.set_layer(layer, names[0], names[1]);
        else if (names.size() >= 3)
            c.set_layer_composite(layer, names[0], names[1], names[2]);
        // Each event picture is remembered once, keyed by its first two names (or the name and
        // kNoName): loading {"a", "b"} twice adds one entry. The scan is linear over all pictures
        // seen.
        if (layer == kEvent && !names.empty()) {
            std::pair<std::string, std::string> seen{
                names[0], names.size() >= 2 ? names[1] : std::string(texts::kNoName)};
            bool known = false;
            for (const auto& entry : e.seen_pictures) known = known || entry == seen;
            if (!known) e.seen_pictures.push_back(std::move(seen));
        }
    }
    write_debug_text(e, script::op::LoadPicture, int{layer}, argument(names, 0).c_str());
    return false;
}

bool op_draw(Engine& e) {
    if (!e.execute_flag) return continue_script(e);
    write_debug_text(e, script::op::Draw);
    return start_transition(e);
}

bool op_special_effect(Engine& e) {
    const uint8_t kind = e.script.read_byte();
    std::vector<std::string> args = read_string_list(e.script);
    if (operands_overran(e)) return true;
    // The arguments and the counter are stored even when not executing.
    e.effect_arguments = args;
    e.mode_counter = 0;
    write_debug_text(e, script::op::SpecialEffect);
    if (!e.execute_flag) return continue_script(e);
    switch (kind) {
        case 0:
            // Kind 0: an argument of 0 gives axis 1. Any non-zero axis makes the next executed
            // text instruction draw its message at once and install screen_shake.
            e.shake_axis = script::decimal_value(argument(args, 0)) + 1;
            {
                // The script advances before the vibration starts, and its result is returned
                // unchanged.
                const bool next = continue_script(e);
                e.pad.start_vibration(e.platform);
                return next;
            }
        case 1:
            return start_eye_catch(e, args);
        case 2: {
            const int32_t d = script::decimal_value(argument(args, 0));
            // Kind 2: 0 fades to colour 1 and 1 to colour 2, each with the character and event
            // layers hidden; any other value fades to the scene as it is composed.
            if (d == 0 || d == 1) {
                e.compositor.set_background_colour(d == 0 ? 1 : 2);
                hide_upper_layers(e);
            }
            return start_transition(e);
        }
        case 3:
            e.text_window_flag = script::decimal_value(argument(args, 0)) != 0;
            return continue_script(e);
        default:
            return continue_script(e);
    }
}

bool op_transition_speed(Engine& e) {
    const uint8_t value = e.script.read_byte();
    if (operands_overran(e)) return true;
    if (e.execute_flag) e.next_transition = next_transition_for(value);
    return continue_script(e);
}

bool op_set_font(Engine& e) {
    // The byte is read as signed, so 255 becomes -1 and picks slot 4.
    const auto value = static_cast<int8_t>(e.script.read_byte());
    if (operands_overran(e)) return true;
    if (e.execute_flag) {
        if (const auto slot = font_slot_for(value)) {
            e.font_slot = *slot;
            game::use_font(e, *slot);
        }
    }
    continue_script(e);
    write_debug_text(e, script::op::SetFont);
    return false;
}

bool op_text(Engine& e) {
    std::string text;
    e.script.read_string(text);
    if (operands_overran(e)) return true;
    if (!e.execute_flag) return continue_script(e);
    write_debug_text(e, script::op::Text);
    // A message ends whatever the map or an extras screen kept.
    e.mode_state = {};
    e.text_window_flag = true;

    SpokenLine line = split_speaker(e.content, text);
    game::MessageLogEntry logged;
    const persist::TextEncoding encoding = e.content.text.encoding;
    logged.text = log_entry(line, encoding);
    // The hook gets the shown form of the name, or an empty name for narration, along with the
    // message.
    e.hook_message(
        line.speaker.empty() ? std::string() : std::string(shown_name(line.speaker, encoding)),
        line.message);
    e.speaker_name = std::move(line.speaker);
    e.message_text = std::move(line.message);

    // Display starts again from the message's beginning, except on the shake path below, which
    // sets text_position to what draw_text returns.
    e.text_position = 0;
    e.mode_counter = 0;
    e.auto_wait_ticks = 0;
    e.line_voiced = false;
    e.compositor.show_frame(e.screen);
    e.compositor.draw_message_window(e.screen, e.speaker_name);

    const bool skipped = game::skipping(e);
    // A named speaker is voiced when force_voice is set or the content tables do not list them as
    // unvoiced; narration is voiced only with force_voice.
    const bool voiced = e.speaker_name.empty()
                            ? e.force_voice
                            : e.force_voice || !e.content.is_unvoiced(e.speaker_name);
    if (!e.speaker_name.empty()) game::draw_speaker_name(e);
    if (voiced) {
        // The backlog can play it again, also when skipping kept it silent here.
        if (e.sound.voice_selected()) logged.voice = e.sound.current_voice_number();
        // line_voiced holds what play_voice returned, and stays false while skipping.
        if (!skipped) e.line_voiced = e.sound.play_voice();
    }
    e.message_log.add(std::move(logged));

    // A shake set up by special effect kind 0 shows the message fully drawn, with saving
    // disallowed, before the shake mode runs.
    if (e.shake_axis != 0) {
        e.allow_save(false);
        game::use_font(e, e.font_slot);
        const platform::Rect& area = e.compositor.overlay().message_text_rect();
        e.text_position =
            static_cast<int32_t>(e.text.draw_text(area.x, area.y, area.w, area.h, e.message_text));
        e.install(game::screen_shake);
    } else {
        e.install(game::message_display);
    }
    e.execute_flag = true;
    return false;
}

bool op_wait(Engine& e) {
    const int32_t ms = e.script.read_int();
    if (operands_overran(e)) return true;
    // The whole program sleeps: nothing is drawn and no input is read meanwhile.
    if (e.execute_flag && ms > 0) e.platform.sleep_us(static_cast<uint64_t>(ms) * 1000);
    continue_script(e);
    write_debug_text(e, script::op::Wait);
    return false;
}

}  // namespace lv::game
