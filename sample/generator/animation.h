#pragma once
// The frame animations: the logo jingle (anime/anime_c.pcd, "LOGO") and the ending's
// nineteen archives, each played from its first animation.
#include <string>
#include <vector>

#include "authoring/anime_archive_writer.h"
#include "text_painter.h"

namespace sample {

std::vector<lv::authoring::AnimeEntry> build_logo(TextPainter& text);

// File names of the ending's archives under anime/, in the order they are played.
const std::vector<std::string>& ending_files();
// The animation of the ending archive at position `index` of that list.
lv::authoring::AnimeEntry build_ending_part(size_t index, TextPainter& text);

}  // namespace sample
