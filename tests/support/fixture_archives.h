#pragma once
// Small image archives made with the archive writer for the graphics tests: a system
// archive with the interface pictures at the entries and names the overlays use, and a
// scene archive with backgrounds, a character and an event picture.
#include <string>
#include <vector>

#include "authoring/image_archive_writer.h"

namespace lv::graphics::fixture {

// Shift-JIS names of the scene pictures (with their ".bmp" suffix left off).
inline const std::string kBg1 = "BG01";
inline const std::string kBg2 = "BG02";
inline const std::string kBgSeeThrough = "BG03";  // half transparent
inline const std::string kEvent = "EV01";
inline const std::string kCharacter = "HANA";
inline const std::string kPose = "SMILE";
inline const std::string kNoName = "NO NAME";

struct Paths {
    std::string dir;
    std::string system_archive;
    std::string scene_archive;
};

// Built once per test program in a fresh temporary folder.
const Paths& archives();

// A fresh temporary folder for one test.
std::string temp_dir(const std::string& name);

std::vector<authoring::ImageArchiveEntry> system_entries();
std::vector<authoring::ImageArchiveEntry> scene_entries();

authoring::ImageArchiveEntry picture(std::string name, std::string part, PixelRect rect,
                                     uint32_t colour);

}  // namespace lv::graphics::fixture
