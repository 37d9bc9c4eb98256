// The auto-save made at every jump. Writing save files belongs to the save subsystem,
// which is not built yet: the step is reported as not available and nothing is saved.
#include "game/engine.h"

namespace lv {

bool Engine::auto_save() {
    if (settings.auto_save_on != 1) return false;
    not_available("auto_save");
    return false;
}

}  // namespace lv
