/*
 * Writes the map part of the state dump as one JSON object. The engine's current mode gives the
 * phase. A copy of the MapState peeked from mode_state gives the map kind and the hovered
 * destination. The engine's destination list gives names and labels. One normal flag per
 * destination index gives the closed list. The map kind chooses which usable rule fills the
 * offered list, and the compositor's mask tells whether a mask is loaded.
 */
#include "shell/map_state_json.h"

#include "game/engine.h"
#include "game/map_modes.h"
#include "persist/shift_jis.h"
#include "persist/text_encoding.h"

namespace lv::shell {

namespace {
// Which map mode the engine runs, if any.
const char* map_phase(const Engine& e) {
    const GameMode mode = e.current_mode();
    if (mode == game::map_entry) return "entry";
    if (mode == game::free_map) return "free";
    if (mode == game::closed_map) return "closed";
    if (mode == game::map_exit) return "exit";
    return "none";
}
}  // namespace

void write_map_state_json(Engine& e, persist::JsonWriter& j) {
    j.begin_object();
    j.field("phase", map_phase(e));
    const game::MapState map = game::peek_state<game::MapState>(e.mode_state);
    j.field("kind", map.kind);
    const bool on_map = e.current_mode() == game::free_map || e.current_mode() == game::closed_map;
    // Only the free and closed map modes report MapState's hover; the entry and exit phases and
    // any other mode write 0, whatever MapState holds.
    j.field("hovered", on_map ? map.hovered : 0);
    j.key("destinations").begin_array();
    for (const auto& d : e.map_destinations)
        j.begin_object()
            .field("name", persist::text_to_utf8_lossy(e.content.text.encoding, d.name))
            .field("label", d.label)
            .end_object();
    j.end_array();
    j.key("closed").begin_array();
    // One boolean per index from 0 to kMapDestinations - 1, read from the normal flags starting at
    // kClosedFlagFirst; a flag counts as closed when it is non-zero.
    for (int i = 0; i < scene::kMapDestinations; ++i)
        j.value(e.flags.normal(game::kClosedFlagFirst + i) != 0);
    j.end_array();
    j.key("offered").begin_array();
    // kFreeMapKind uses the free-map rule; every other kind value falls to the closed-map rule.
    const scene::MapUsable usable =
        map.kind == game::kFreeMapKind ? game::free_map_usable(e) : game::closed_map_usable(e);
    for (bool u : usable) j.value(u);
    j.end_array();
    j.field("mask_loaded", !e.compositor.mask().empty());
    j.end_object();
}

}  // namespace lv::shell
