// The browser's file system lives in the page's memory: there is no device to force data
// to and no folder to fsync. What lasts beyond the tab is the browser's own storage, which
// the page's storage layer brings up to date (see sync_folder).
#include "platform/file_sync.h"

namespace lv::platform {

bool sync_file(int) {
    return true;
}

// Not yet tied to the browser's persistent storage: the files written stay in the page's
// memory until that is built.
bool sync_folder(const std::string&) {
    return true;
}

}  // namespace lv::platform
