// The quick slot: F5 saves and F9 loads one file of the save layout beside the 100
// slots, through the same save and load as the dialogs, with the same rules.
#include <string>

#include "dialogs/save_load_dialog.h"
#include "game/engine.h"
#include "persist/save_file.h"

namespace lv {

void Engine::quick_save() {
    if (!may_save()) return;
    if (!save_reporting(save_path(persist::kQuickSaveFileName), "クイックセーブできませんでした"))
        return;
    menu.set_quick_file_exists(true);
    show_title_notice("クイックセーブしました");
}

void Engine::quick_load() {
    if (!menu.allowed(game::cmd::QuickLoad)) return;
    reset_key_edges();
    if (settings.load_confirm == 1 &&
        message_box(dialogs::kLoadQuestion, platform::MessageBoxKind::YesNo) !=
            platform::MessageBoxResult::Yes)
        return;
    load_reporting(save_path(persist::kQuickSaveFileName));
}

}  // namespace lv
