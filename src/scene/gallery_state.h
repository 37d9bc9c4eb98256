#pragma once
// What the picture gallery knows between its screens: the picture table it was built
// from and, for each of its eleven groups, whether it is open and which pictures it holds.
// Rebuilt at every gallery set-up.
#include <array>
#include <string>
#include <vector>

namespace lv::scene {

inline constexpr int kGalleryGroups = 11;

// An archive picture by name and part (Shift-JIS). `any_part`: any part matches.
struct GalleryPictureName {
    std::string name;
    std::string part;
    bool any_part = false;
};

// One row of the game's gallery table.
struct GalleryRow {
    GalleryPictureName seen;       // how it is recorded in the seen pictures
    GalleryPictureName thumbnail;  // system archive, when seen
    GalleryPictureName locked;     // system archive, when not seen
    GalleryPictureName full;       // scene archive
    std::vector<int> groups;
};

struct GalleryEntry {
    int row = 0;  // index into GalleryState::rows
    bool seen = false;
};

struct GalleryGroup {
    bool open = false;
    std::vector<GalleryEntry> pictures;  // in table order
};

struct GalleryState {
    std::vector<GalleryRow> rows;
    std::array<GalleryGroup, kGalleryGroups> groups;
    int group = -1;   // the group being looked at, -1 on the pages
    int current = 0;  // its current picture
};

}  // namespace lv::scene
