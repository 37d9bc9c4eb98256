#pragma once
// The Japanese font of the menu bar, the dialogs and the message boxes. Its atlas holds
// only the characters they really show (ASCII always, others as texts arrive): the full
// Japanese range would cost tens of milliseconds of rasterising at every start.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapped_file.h"

namespace lv::platform {

class MenuFont {
  public:
    MenuFont() = default;
    MenuFont(const MenuFont&) = delete;
    MenuFont& operator=(const MenuFont&) = delete;

    // Finds the font through fontconfig and reads it. False: ImGui's own font is used.
    bool load();
    // Makes sure every character of `utf8` is in the next atlas.
    void require(std::string_view utf8);
    // Rebuilds the atlas if characters were added since the last build; call before an
    // ImGui frame begins. True when the renderer's font texture must be made again.
    bool rebuild_if_needed();

  private:
    MappedFile file_;
    std::set<uint32_t> codepoints_;
    bool dirty_ = true;
    std::vector<uint16_t> ranges_;
};

}  // namespace lv::platform
