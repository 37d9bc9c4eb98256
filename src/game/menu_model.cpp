/*
 * Builds the menu bar with three menus: File, View and Help. Every item is found by a linear
 * search on its command number. The checked and enabled state can change only through check() and
 * enable(). The Quick Save and Quick Load items are never set directly. Their enabled state is
 * worked out again from Save, Load and the quick-file flag each time one of those changes.
 */
#include "game/menu_model.h"

namespace lv::game {

MenuModel::MenuModel() {
    auto item = [](int command, const char* text, const char* key = "") {
        return platform::MenuItemView{command, text, key, true, false};
    };
    // A separator has command 0, and find() never matches 0, so no call can enable or check a
    // separator.
    auto separator = [] { return platform::MenuItemView{0, "", "", true, false}; };
    menus_.push_back({"ファイル(F)",
                      {item(cmd::Save, "セーブ(&S)"), item(cmd::Load, "ロード(&L)", "Ctrl+L"),
                       separator(), item(cmd::Settings, "設定(&C)", "Ctrl+C"), separator(),
                       item(cmd::SkipRead, "既読メッセージを飛ばす", "Ctrl+A"), separator(),
                       item(cmd::HideWindow, "ウインドウを隠す(&H)"),
                       item(cmd::FullScreen, "フルスクリーンモード(&F)", "F4"), separator(),
                       item(cmd::ReturnToTitle, "タイトルに戻る(&T)", "Ctrl+T"),
                       item(cmd::NewGame, "最初からはじめる(&N)", "Ctrl+N"), separator(),
                       item(cmd::Exit, "終了(&X)", "Ctrl+X")}});
    menus_.push_back(
        {"表示(&V)",
         {item(cmd::AutoAdvance, "オート(&A)"), item(cmd::RollBack, "ひとつ戻る(&B)", "BackSpace"),
          separator(), item(cmd::QuickSave, "クイックセーブ(&Q)", "F5"),
          item(cmd::QuickLoad, "クイックロード(&W)", "F9"), separator(),
          item(cmd::Screenshot, "スクリーンショット(&P)", "F11"), separator(),
          item(cmd::TextToClipboard, "テキストをクリップボードへ(&C)"),
          item(cmd::TextToStdout, "テキストを標準出力へ(&O)")}});
    menus_.push_back({"ヘルプ(&H)", {item(cmd::Version, "バージョン情報(&A)")}});
    // Offered once there is a stop to go back to.
    find(cmd::RollBack)->enabled = false;
    // quick_file_exists_ starts false, so Quick Load starts disabled even though Load is enabled.
    follow_save_and_load();
}

void MenuModel::follow_save_and_load() {
    const platform::MenuItemView* save = find(cmd::Save);
    const platform::MenuItemView* load = find(cmd::Load);
    if (auto* i = find(cmd::QuickSave)) i->enabled = save && save->enabled;
    // Quick Load needs all three: the Load item exists, it is enabled, and the quick file is
    // there. If Load is enabled but no quick file exists, Quick Load stays off.
    if (auto* i = find(cmd::QuickLoad)) i->enabled = load && load->enabled && quick_file_exists_;
}

void MenuModel::set_quick_file_exists(bool exists) {
    quick_file_exists_ = exists;
    follow_save_and_load();
}

platform::MenuItemView* MenuModel::find(int command) {
    // This also makes allowed(0), checked(0) and exists(0) all false.
    if (command == 0) return nullptr;
    for (auto& m : menus_)
        for (auto& i : m.items)
            if (i.command == command) return &i;
    return nullptr;
}

const platform::MenuItemView* MenuModel::find(int command) const {
    // The const overload reuses the non-const search; the const_cast only lets that search run,
    // and nothing is changed.
    return const_cast<MenuModel*>(this)->find(command);
}

bool MenuModel::allowed(int command) const {
    const auto* i = find(command);
    return i && i->enabled;
}
bool MenuModel::checked(int command) const {
    const auto* i = find(command);
    return i && i->checked;
}
bool MenuModel::exists(int command) const {
    return find(command) != nullptr;
}
void MenuModel::check(int command, bool on) {
    if (auto* i = find(command)) i->checked = on;
}
void MenuModel::enable(int command, bool on) {
    // Direct requests for the quick items are dropped, so they always mirror Save and Load.
    if (command == cmd::QuickSave || command == cmd::QuickLoad) return;
    if (auto* i = find(command)) i->enabled = on;
    // For example, enable(Save, false) also disables Quick Save in the same call.
    if (command == cmd::Save || command == cmd::Load) follow_save_and_load();
}

}  // namespace lv::game
