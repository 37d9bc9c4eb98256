/*
 * Loads the content tables into the engine, then hands their speaker aliases, text encoding, wrap
 * mode and extra voices to the compositor, text renderer and sound.
 */
#include "game/story_content.h"

#include "game/content_tables.h"

namespace lv::game {

void load_story_content(Engine& e) {
    std::string error;
    // A refused load is only reported; the steps below still run with whatever e.content holds.
    if (!game::load_content_tables(game::kContentFileName, e.content, error))
        e.message_box(std::string(game::kContentFileName) + " を読み込めませんでした\n" + error);
    e.compositor.overlay().set_speaker_aliases(e.content.balloon_speakers);
    e.compositor.overlay().set_text_encoding(e.content.text.encoding);
    e.text.set_text_settings(e.content.text.encoding, e.content.text.language,
                             e.content.text.wrap == WrapMode::words);
    audio::ExtraVoiceTable voices;
    for (const auto& v : e.content.extra_voices) voices.push_back({v.archive, v.entry, v.number});
    e.sound.set_extra_voices(std::move(voices));
}

}  // namespace lv::game
