/*
 * Picks the attached pad the game follows and keeps its identity in the settings: at start-up and
 * on a connect it prefers the pad whose id and Shift-JIS name match the stored ones, else the
 * first attached. Button and axis events from that pad alone feed the latch state, queries go
 * through the settings' assignment table, and vibration is driven on the selected pad by its
 * platform id.
 */
#include "game/pad_input.h"

#include <algorithm>

#include "persist/shift_jis.h"

namespace lv::game {

namespace {
// The stored pad: the same identity, and a name that begins with the stored one.
bool is_stored(const platform::PadInfo& pad, const persist::Settings& settings) {
    if (pad.guid != settings.pad_guid) return false;
    const std::string stored(persist::text_of(settings.pad_name));
    const std::string name = persist::utf8_to_sjis_keeping_what_fits(pad.name);
    // The stored name is the converted name cut to what fits, so a prefix match is enough; a
    // current name shorter than the stored one fails.
    return name.compare(0, stored.size(), stored) == 0;
}

const platform::PadInfo* pick(const std::vector<platform::PadInfo>& pads,
                              const persist::Settings& settings) {
    if (pads.empty()) return nullptr;
    // Only when a pad was enabled is the stored one searched for; otherwise, or when it is not
    // attached, the first attached pad is taken.
    if (settings.pad_enabled == 1) {
        const auto it = std::find_if(pads.begin(), pads.end(),
                                     [&](const auto& p) { return is_stored(p, settings); });
        if (it != pads.end()) return &*it;
    }
    return &pads.front();
}

void store_identity(const platform::PadInfo& pad, persist::Settings& s) {
    s.pad_enabled = 1;
    s.pad_guid = pad.guid;
    // Zeroed first so bytes of a longer earlier name do not linger after the new one.
    s.pad_name.fill(0);
    persist::set_text(s.pad_name, persist::utf8_to_sjis_keeping_what_fits(pad.name));
}
}  // namespace

void PadInput::select(const platform::PadInfo& pad, persist::Settings& settings) {
    selected_ = pad.id;
    name_ = pad.name;
    // Latches are cleared so nothing held on the previous pad stays down on the new one.
    state_.release_all();
    vibrating_ = false;
    store_identity(pad, settings);
}

void PadInput::choose(platform::Platform& platform, persist::Settings& settings) {
    // Cleared first, so with no pad attached the pad is not in use.
    selected_ = 0;
    name_.clear();
    const auto pads = platform.pads();
    if (const platform::PadInfo* pad = pick(pads, settings)) {
        select(*pad, settings);
    } else {
        settings.pad_enabled = 0;
    }
}

void PadInput::on_event(const platform::InputEvent& ev, platform::Platform& platform,
                        persist::Settings& settings, persist::Settings& saved) {
    using Type = platform::InputEvent::Type;
    switch (ev.type) {
        case Type::PadConnected: {
            if (in_use()) return;
            const auto pads = platform.pads();
            // The stored pad is looked for even when the last run had none.
            persist::Settings wanted = settings;
            wanted.pad_enabled = 1;
            if (const platform::PadInfo* pad = pick(pads, wanted)) {
                select(*pad, settings);
                // The identity goes into `saved` as well as into the running settings.
                store_identity(*pad, saved);
            }
            return;
        }
        case Type::PadDisconnected:
            if (ev.pad != selected_) return;
            // Nothing held stays down, and no release is reported for it.
            state_.release_all();
            selected_ = 0;
            name_.clear();
            vibrating_ = false;
            return;
        case Type::PadButtonDown:
        case Type::PadButtonUp:
            if (ev.pad == selected_ && in_use())
                state_.on_button(ev.button, ev.type == Type::PadButtonDown);
            return;
        case Type::PadAxis:
            if (ev.pad == selected_ && in_use()) state_.on_axis(ev.axis, ev.value);
            return;
        default:
            return;
    }
}

void PadInput::use(const platform::PadInfo& pad, persist::Settings& settings,
                   persist::Settings& saved) {
    select(pad, settings);
    store_identity(pad, saved);
}

int PadInput::resolve(int code, const persist::Settings& settings) {
    if (code >= 0 && code < static_cast<int>(settings.pad_assignment.size()))
        code = settings.pad_assignment[static_cast<size_t>(code)];
    return input::valid_pad_code(code) ? code : input::pad_code::kNone;
}

bool PadInput::pressed(int code, const persist::Settings& settings) {
    return in_use() && state_.pressed(resolve(code, settings));
}

bool PadInput::down(int code, const persist::Settings& settings) const {
    return in_use() && state_.down(resolve(code, settings));
}

bool PadInput::released(int code, const persist::Settings& settings) {
    return in_use() && state_.released(resolve(code, settings));
}

bool PadInput::start_vibration(platform::Platform& platform) {
    if (!in_use()) return false;
    // Stop first, so a new request starts the effect from its beginning.
    platform.set_pad_vibration(selected_, false);
    // When the start fails, vibrating_ is not set and the start is not counted.
    if (!platform.set_pad_vibration(selected_, true)) return false;
    vibrating_ = true;
    ++vibrations_;
    return true;
}

bool PadInput::stop_vibration(platform::Platform& platform) {
    if (!in_use()) return false;
    // Cleared before the platform call, so it reads false even when the stop fails.
    vibrating_ = false;
    return platform.set_pad_vibration(selected_, false);
}

}  // namespace lv::game
