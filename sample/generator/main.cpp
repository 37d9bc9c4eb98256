// Builds the sample game folder from the sample's sources in one run: every picture is
// drawn, every sound synthesised and every piece of music composed here, then packed
// with the same writers lvtool uses. The scenario itself is assembled by `lvtool asm`.
//
// usage: lv_sample_generator SAMPLE_DIR GAME_DIR
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <stdexcept>

#include "animation.h"
#include "authoring/anime_archive_writer.h"
#include "authoring/image_archive_writer.h"
#include "authoring/mask_writer.h"
#include "authoring/sound_archive_writer.h"
#include "content.h"
#include "interface.h"
#include "music.h"
#include "persist/file_contents.h"
#include "sjis_name.h"
#include "sound.h"

namespace sample {
namespace {

namespace fs = std::filesystem;
using lv::authoring::ImageArchiveEntry;

void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    if (!lv::persist::replace_file_contents(path.string(), bytes))
        throw std::runtime_error("cannot write " + path.string());
}

void check(bool ok, const std::string& error) {
    if (!ok) throw std::runtime_error(error);
}

// The runtime's lookup: the stored name is the name plus four characters, and the part
// is "NO NAME" or exactly the one asked for (any part when none is asked).
bool holds(const std::vector<ImageArchiveEntry>& entries, const std::string& name,
           const std::string& part) {
    const std::string n = sjis(name), p = part.empty() ? "" : sjis(part);
    for (const ImageArchiveEntry& e : entries)
        if (e.name.size() == n.size() + 4 && e.name.compare(0, n.size(), n) == 0 &&
            (p.empty() || e.part_name.starts_with("NO NAME") || e.part_name == p))
            return true;
    return false;
}

// The transition mask: light spreading from the lighthouse's lamp on the right, with a
// gentle ripple so the edge looks like a glow rather than a circle.
std::vector<uint8_t> mask_bytes() {
    std::vector<uint8_t> mask(640 * 480);
    const double far = std::hypot(560.0, 480.0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const double dx = x - 560.0, dy = y - 140.0;
            const double d = std::hypot(dx, dy) / far + 0.03 * std::sin(std::atan2(dy, dx) * 9.0);
            mask[static_cast<size_t>(y) * 640 + x] =
                static_cast<uint8_t>(std::lround(std::clamp(d, 0.0, 1.0) * 255.0));
        }
    return lv::authoring::build_mask_file(mask);
}

// Short sounds get a tail of silence: a channel refills its buffer in halves of half a
// second, and a sound that ends inside the first half could be cut as it starts.
std::vector<uint8_t> encode(std::vector<float> samples, int serial, float quality = 0.1f) {
    const size_t least = static_cast<size_t>(0.75 * kSampleRate);
    if (samples.size() < least) samples.resize(least, 0.0f);
    return encode_vorbis(samples, serial, quality);
}

void build_sounds(const Content& content, const ScriptRefs& refs, const fs::path& game) {
    std::vector<lv::authoring::SoundArchiveInput> main, extra;
    int serial = 1;
    for (size_t i = 0; i < refs.voiced.size(); ++i) {
        const VoicedLine& v = refs.voiced[i];
        const auto samples = speak(v.text, voice_for(v.speaker), 7000 + i);
        (v.extra ? extra : main).push_back({sjis(v.entry), encode(samples, serial++)});
    }
    if (!content.voice_sample.empty())
        main.push_back({sjis(content.voice_sample),
                        encode(speak("こんにちは、ミナです。", voice_for("ミナ"), 1), serial++)});
    if (extra.empty() && !content.extra_voice_entry.empty())
        extra.push_back({sjis(content.extra_voice_entry),
                         encode(speak("また、会えたね。", voice_for("ソラ"), 2), serial++)});
    std::vector<lv::authoring::SoundArchiveInput> effects;
    for (const std::string& name : sound_effect_names())
        effects.push_back({sjis(name), encode(sound_effect(name), serial++, 0.2f)});
    std::string error;
    for (const auto& [archive, path] :
         {std::pair{&main, "voice/sound_b.vbd"}, std::pair{&extra, "voice/up_b.vbd"},
          std::pair{&effects, "SE/SE_b.vbd"}}) {
        const std::vector<uint8_t> bytes = lv::authoring::build_sound_archive(*archive, error);
        check(!bytes.empty(), std::string(path) + ": " + error);
        write(game / path, bytes);
    }
    for (int i = 0; i < kPieceCount; ++i) {
        char name[24];  // fits the path with any int
        std::snprintf(name, sizeof name, "midi/M%02d.mid", i);
        write(game / name, compose_piece(i));
    }
}

void check_script(const Content& content, const ScriptRefs& refs,
                  const std::vector<ImageArchiveEntry>& scene,
                  const std::vector<ImageArchiveEntry>& system) {
    auto fail = [](int line, const std::string& what) {
        throw std::runtime_error("story.lvs:" + std::to_string(line) + ": " + what);
    };
    for (const auto& [pic, line] : refs.scene_pictures)
        if (!holds(scene, pic.name, pic.part))
            fail(line, "no picture " + pic.name + " / " + pic.part);
    for (const auto& [panel, line] : refs.panels)
        if (!holds(scene, "パネル", panel) || !holds(system, "パネル", panel))
            fail(line, "no panel " + panel);
    for (const auto& [part, line] : refs.date_parts)
        if (!holds(system, "CALENDAR", part)) fail(line, "no date picture " + part);
    const auto& effects = sound_effect_names();
    for (const auto& [name, line] : refs.effects)
        if (std::find(effects.begin(), effects.end(), name) == effects.end())
            fail(line, "no sound effect " + name);
    for (const auto& [piece, line] : refs.music)
        if (piece < 0 || piece >= kPieceCount)
            fail(line, "no music piece " + std::to_string(piece));
    if (std::find(effects.begin(), effects.end(), content.jingle_se) == effects.end())
        throw std::runtime_error("content.toml: no sound effect " + content.jingle_se +
                                 " for the jingle");
    for (const GalleryRow& row : content.gallery)
        if (!holds(scene, row.full.name, row.full.part) ||
            !holds(system, row.thumbnail.name, row.thumbnail.part) ||
            !holds(system, row.locked.name, row.locked.part))
            throw std::runtime_error("content.toml: a picture of gallery row " + row.seen.part +
                                     " is missing");
    for (const PictureRef& face : content.faces)
        if (!holds(system, face.name, face.part))
            throw std::runtime_error("content.toml: no face " + face.name + " / " + face.part);
}

void run(const fs::path& sample_dir, const fs::path& game) {
    const Content content = read_content((sample_dir / "content.toml").string());
    const ScriptRefs refs = read_script((sample_dir / "scenario" / "story.lvs").string(), content);

    // Sound and music on a second thread; pictures here. Neither shares anything.
    auto sounds = std::async(std::launch::async, [&] { build_sounds(content, refs, game); });

    TextPainter text;
    std::string error;
    const std::vector<ImageArchiveEntry> system = build_system_pictures(content, text);
    const std::vector<ImageArchiveEntry> scene = build_scene_pictures(text);
    check_script(content, refs, scene, system);
    std::vector<uint8_t> bytes;
    check(lv::authoring::build_image_archive(system, bytes, error), "Image/sys_c.pcd: " + error);
    write(game / "Image/sys_c.pcd", bytes);
    check(lv::authoring::build_image_archive(scene, bytes, error), "Image/image_c.pcd: " + error);
    write(game / "Image/image_c.pcd", bytes);
    write(game / "Image/mask.mst", mask_bytes());

    check(lv::authoring::build_anime_archive(build_logo(text), bytes, error),
          "anime_c.pcd: " + error);
    write(game / "anime/anime_c.pcd", bytes);
    for (size_t i = 0; i < ending_files().size(); ++i) {
        check(lv::authoring::build_anime_archive({build_ending_part(i, text)}, bytes, error),
              ending_files()[i] + ": " + error);
        write(game / "anime" / ending_files()[i], bytes);
    }

    const auto toml = lv::persist::read_file_contents((sample_dir / "content.toml").string());
    check(toml.has_value(), "cannot read content.toml");
    write(game / "content.toml", *toml);
    sounds.get();
}

}  // namespace
}  // namespace sample

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SAMPLE_DIR GAME_DIR\n", argv[0]);
        return 2;
    }
    try {
        sample::run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sample generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
