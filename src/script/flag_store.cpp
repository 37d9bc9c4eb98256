/*
 * Routes the kind-based get and set to the three flag arrays, and clears the per-play arrays for a
 * new game.
 */
#include "script/flag_store.h"

namespace lv::script {

int32_t FlagStore::get(FlagKind kind, int32_t index) const {
    switch (kind) {
        case FlagKind::Normal:
            return normal(index);
        case FlagKind::Persistent:
            return persistent(index);
        case FlagKind::Map:
            return map(index);
    }
    // Reached only for a kind value outside the three listed.
    return 0;
}

void FlagStore::set(FlagKind kind, int32_t index, int32_t value) {
    switch (kind) {
        case FlagKind::Normal:
            set_normal(index, value);
            break;
        case FlagKind::Persistent:
            set_persistent(index, value);
            break;
        case FlagKind::Map:
            // Map flags are bytes, so 300 is stored as 44; get returns 0..255 for them.
            set_map(index, static_cast<uint8_t>(value));
            break;
    }
}

void FlagStore::reset_game() {
    // persistent_ is left alone, so those flags survive into the next play.
    normal_.fill(0);
    map_.fill(0);
}

}  // namespace lv::script
