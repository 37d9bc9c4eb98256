# The web build's toolchain: Debian's emscripten, with the libraries that
# scripts/web-deps.sh built from Debian's source packages into LV_WEB_DEPS.
#   cmake -S . -B build-web/runtime -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake \
#         -DLV_WEB_DEPS=build-web/deps
# (scripts/web.sh does this.)
if(NOT LV_WEB_DEPS)
  set(LV_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-web/deps")
endif()
get_filename_component(LV_WEB_DEPS "${LV_WEB_DEPS}" ABSOLUTE)
set(LV_WEB_DEPS "${LV_WEB_DEPS}" CACHE PATH "The web build's libraries (scripts/web-deps.sh)")
# Configure-time test programs run under node; emscripten's default emulator passes
# --experimental-wasm-threads, which Node 20 refuses.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "")
endif()
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH "${LV_WEB_DEPS}/prefix")
# pkg-config finds only the web libraries, never the desktop's.
set(ENV{PKG_CONFIG_LIBDIR} "${LV_WEB_DEPS}/prefix/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(LV_IMGUI_DIR "${LV_WEB_DEPS}/imgui" CACHE PATH "Dear ImGui's sources")
