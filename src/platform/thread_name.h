#pragma once
// Names the calling thread as tools that list threads show it (top -H, perf, /proc): at
// most 15 bytes are kept. Only a help to whoever looks; nothing depends on it.
namespace lv::platform {

void name_this_thread(const char* name);

}  // namespace lv::platform
