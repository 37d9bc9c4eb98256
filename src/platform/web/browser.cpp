// Opening an address from the page: a new tab of the browser the game runs in.
#include "platform/browser.h"

#include <emscripten.h>

namespace lv::platform {

bool open_in_browser(const std::string& url, std::chrono::milliseconds) {
    // window.open answers null when the browser blocks the new tab; the page it opens
    // gets no hold on the game's page.
    return EM_ASM_INT(
               {
                   const tab = window.open(UTF8ToString($0), "_blank");
                   if (!tab) return 0;
                   tab.opener = null;
                   return 1;
               },
               url.c_str()) != 0;
}

}  // namespace lv::platform
