/*
 * Writes the interpreter's part of the state dump as one JSON object. non_zero condenses each flag
 * array into an object keyed by decimal index.
 */
#include "shell/script_state_json.h"

#include <string>

#include "persist/shift_jis.h"

namespace lv::shell {

namespace {

template <typename Array>
void non_zero(persist::JsonWriter& j, const char* name, const Array& values) {
    j.key(name).begin_object();
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0) j.field(std::to_string(i), static_cast<int64_t>(values[i]));
    j.end_object();
}

}  // namespace

void write_script_state_json(const Engine& e, persist::JsonWriter& j) {
    j.begin_object();
    j.key("position").begin_object();
    j.field("label", e.script.current_label()).field("offset", e.script.label_offset());
    j.end_object();
    j.field("execute_flag", e.execute_flag);
    j.key("value_stack").begin_array();
    for (int32_t v : e.value_stack.items()) j.value(v);
    j.end_array();
    j.key("call_stack").begin_array();
    for (const auto& p : e.call_stack.items())
        j.begin_object().field("label", p.label).field("offset", p.offset).end_object();
    j.end_array();
    // The three flag kinds are nested under one "flags" object.
    j.key("flags").begin_object();
    non_zero(j, "normal", e.flags.normal_flags());
    non_zero(j, "persistent", e.flags.persistent_flags());
    non_zero(j, "map", e.flags.map_flags());
    j.end_object();
    // Only read_map's size is written, not its entries.
    j.field("read_map_size", static_cast<int64_t>(e.read_map.size()));
    j.field("skip_read", e.skip_read).field("line_read", e.line_read);
    j.field("fault", e.script_fault);
    // debug_status is decoded as Shift-JIS, whatever encoding the content declares.
    j.field("debug_status", persist::sjis_to_utf8_lossy(e.debug_status.c_str()));
    j.end_object();
}

}  // namespace lv::shell
