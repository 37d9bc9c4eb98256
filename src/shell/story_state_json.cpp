/*
 * Writes the story's part of the headless state dump as one JSON object into the caller's writer,
 * reading choices, compositor layers, overlays, effect arguments and content tables in a fixed
 * order. Every byte string is turned into UTF-8 as it is written.
 */
#include "shell/story_state_json.h"

#include "persist/shift_jis.h"
#include "persist/text_encoding.h"

namespace lv::shell {

using persist::sjis_to_utf8_lossy;

void write_story_state_json(Engine& e, persist::JsonWriter& j) {
    j.begin_object();
    j.key("choices").begin_array();
    // Choice texts are decoded by the content's own text encoding, while the other names here are
    // always read as Shift-JIS. An empty choice list writes an empty array.
    for (const auto& c : e.choice_list)
        j.begin_object()
            .field("text", persist::text_to_utf8_lossy(e.content.text.encoding, c.text))
            .field("number", int{c.number})
            .end_object();
    j.end_array();

    const auto& c = e.compositor;
    j.key("layers").begin_array();
    // The count is fixed at three: layer(i) is asked only for indices 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        const auto& l = c.layer(i);
        j.begin_object()
            .field("shown", l.shown)
            .field("index", l.index)
            .field("name", sjis_to_utf8_lossy(l.name))
            .end_object();
    }
    j.end_array();
    j.field("current_frame", int{c.current_frame()});
    j.field("window_kind", static_cast<int>(c.overlay().window_kind()));
    j.field("click_counter", c.overlay().click_counter());
    j.key("date").begin_object();
    j.field("counter", e.compositor.date().counter())
        .field("first", sjis_to_utf8_lossy(e.compositor.date().first()))
        .field("second", sjis_to_utf8_lossy(e.compositor.date().second()));
    j.end_object();
    j.field("text_window_flag", e.text_window_flag);
    j.key("effect_arguments").begin_array();
    for (const auto& a : e.effect_arguments) j.value(sjis_to_utf8_lossy(a));
    j.end_array();

    const auto& t = e.content;
    j.key("content").begin_object();
    // Only the row count of each table is written, never the rows themselves.
    j.field("speaker_names", t.speaker_names.size())
        .field("unvoiced_speakers", t.unvoiced_speakers.size())
        .field("balloon_speakers", t.balloon_speakers.size())
        .field("map_faces", t.map_faces.size())
        .field("gallery_pictures", t.gallery_pictures.size());
    j.end_object();
    // Closes the object opened at the start, so the function leaves no key or object open in the
    // writer.
    j.end_object();
}

}  // namespace lv::shell
