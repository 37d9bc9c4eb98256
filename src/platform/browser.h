#pragma once
// Opening an address in the desktop's browser, through xdg-open.
#include <chrono>
#include <string>

namespace lv::platform {

// Starts `xdg-open URL` and waits up to `patience` for it to say how it went: it ends at
// once, with a failure, when the desktop has no browser or none can be started; one still
// running then is taken to be the browser itself (the plain-X fallback runs it in the
// foreground) and is reaped in the background. False when it could not be started or
// ended with a failure.
bool open_in_browser(const std::string& url,
                     std::chrono::milliseconds patience = std::chrono::milliseconds(1500));

}  // namespace lv::platform
