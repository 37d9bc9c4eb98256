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
// Our own, after kFinished: the old system data could not be read, so it was written anew
// with the default settings and what of the player's records could be read.
inline constexpr std::string_view kSystemDataReset =
    "sys_.datが壊れていたため、設定を初期値に戻しました";
// Followed by the path that keeps the old bytes.
inline constexpr std::string_view kSystemDataKept = "元のファイルは次の名前で残してあります:\n";

}  // namespace lv::updater::text
