#pragma once
// pack-anime: an animation archive from a TOML manifest and the PNG parts beside it
// (docs/sample-game.md).
//
//   [[animation]] name, frame_times, optional word0, word1, reserved, second_list,
//   third_list, compression ("stored", "zlib", "bzip2"), level;
//   [[animation.part]] file (PNG beside the manifest), left, top, and either
//   frames = [[visible, x, y, alpha], ...] (one per frame) or
//   keys = [{frame, x, y, alpha, visible}, ...] (linear in between, held outside).
#include <string>

namespace lv::authoring {

// Reads the manifest and the PNG files it names and writes the archive. False, with the
// reason, for a manifest that does not parse, a field out of range or a missing picture.
bool pack_anime_archive(const std::string& manifest_path, const std::string& output_path,
                        std::string& error);

}  // namespace lv::authoring
