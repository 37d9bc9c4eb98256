#pragma once
// The texts of the update program's message boxes (UTF-8).
#include <string_view>

namespace lv::updater::text {

inline constexpr std::string_view kCaption = "Lanterne ぷらす Voice ZeRira";
inline constexpr std::string_view kAskStart =
    "Lanterne ぷらす Voiceのアップデートをします。\n"
    "Lanterne ぷらす Voiceを終了させてから実行してください";
inline constexpr std::string_view kNoInstallInfo =
    "インストール情報の取得に失敗しました\nReadmeを読んで手動で上書きしてください";
inline constexpr std::string_view kProgramMissing =
    "ファイルが存在していないようです\n続行しますか？";
inline constexpr std::string_view kFailed = "Lanterne ぷらす Voiceのアップデートに失敗しました";
inline constexpr std::string_view kFinished = "Lanterne ぷらす Voiceのアップデートが終了しました";
// Our own: the old system data cannot be converted, so nothing was installed.
inline constexpr std::string_view kSystemDataDamaged =
    "sys_.datが壊れているため、アップデートを中止しました\nファイルは変更されていません";

}  // namespace lv::updater::text
