// The browser's file system lives in the page's memory: there is no device to force a file
// to. What outlasts the tab is the browser's own storage (IndexedDB), which the page's
// storage layer keeps for the folders it holds there (the save folder): syncing such a
// folder stores its files and waits until the browser has written them, so a save counts
// as done only once it would survive the tab being closed.
#include "platform/file_sync.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>

namespace {

// The page sets Module.lvStoreFolder(path) when it keeps folders in its storage; it
// answers false when the folder is its own and could not be stored, true otherwise
// (a folder it does not keep has nothing to store). Waiting hands the page control until
// the storage answers (asyncify), as the game's other waits do.
EM_ASYNC_JS(int, lv_store_folder, (const char* folder), {
    const store = Module["lvStoreFolder"];
    if (typeof store != "function") return 1;
    try {
        return (await store(UTF8ToString(folder))) ? 1 : 0;
    } catch (e) {
        err("storing " + UTF8ToString(folder) + " failed: " + e);
        return 0;
    }
});

}  // namespace

namespace lv::platform {

bool sync_file(int) {
    return true;
}

bool sync_folder(const std::string& folder) {
    // The page knows its folders by absolute, normal paths.
    std::error_code ec;
    std::string path =
        std::filesystem::absolute(folder.empty() ? "." : folder, ec).lexically_normal().string();
    if (ec) return false;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return lv_store_folder(path.c_str()) != 0;
}

}  // namespace lv::platform
