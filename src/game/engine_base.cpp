/*
 * Builds the device layer of the engine. The constructor derives the sound system's options from
 * the engine options. It also gives the sound system a reporter that shows sound errors in an Ok
 * box through the platform.
 */
#include "game/engine_base.h"

#include <cstdio>

#include "persist/user_folders.h"

namespace lv {

namespace {
audio::SoundOptions sound_options(const EngineOptions& o) {
    audio::SoundOptions so;
    if (!o.soundfont.empty()) so.soundfont = o.soundfont;
    so.lockstep = o.headless;
    // A headless run leaves nothing behind in the user's folders.
    if (!o.headless)
        if (const auto cache = persist::user_cache_home())
            so.cache_folder = *cache + "/" + persist::kUserFolderName;
    return so;
}
}  // namespace

EngineBase::EngineBase(platform::Platform& platform, const EngineOptions& options)
    : platform(platform),
      options(options),
      display(platform),
      audio_output(platform),
      sound(platform, sound_options(options),
            [this](const std::string& text, const std::string& caption) {
                this->platform.message_box(text, caption, platform::MessageBoxKind::Ok);
            }) {}

platform::MessageBoxResult EngineBase::message_box(const std::string& text,
                                                   platform::MessageBoxKind kind) {
    return platform.message_box(text, "確認", kind);
}

void EngineBase::not_available(const std::string& operation) {
    // insert's second is true only for a name not yet in the set, so each operation is printed
    // once however often it is asked for.
    if (unavailable_.insert(operation).second)
        std::fprintf(stderr, "LantrnVo: %s: not available\n", operation.c_str());
}

}  // namespace lv
