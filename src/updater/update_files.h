#pragma once
// What an update package holds besides the update program, and where each file goes in
// the installation: the same relative path. Copied in this order.
#include <array>
#include <string_view>

namespace lv::updater {

inline constexpr std::string_view kRuntimeProgram = "LantrnVo";
inline constexpr std::array<std::string_view, 4> kUpdateFiles = {
    kRuntimeProgram, "system/text_data.wbc", "voice/up_b.vbd", "SE/SE_b.vbd"};
inline constexpr std::string_view kSystemDataBackup = "sys_.dat.bak";

}  // namespace lv::updater
