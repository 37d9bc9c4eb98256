#pragma once
// The system archive (Image/sys_c.pcd): every interface picture at the index or under
// the name the runtime looks for, and the scene archive (Image/image_c.pcd).
#include <string>
#include <vector>

#include "authoring/image_archive_writer.h"
#include "content.h"
#include "text_painter.h"

namespace sample {

// Entries in archive order. Names are Shift-JIS with the four-character suffix.
std::vector<lv::authoring::ImageArchiveEntry> build_system_pictures(const Content& content,
                                                                    TextPainter& text);
std::vector<lv::authoring::ImageArchiveEntry> build_scene_pictures(TextPainter& text);

// Picture names for the checks of the scenario: (name, part) pairs the scene archive holds.
std::string archive_name(const std::string& utf8_name);  // Shift-JIS + suffix

}  // namespace sample
