# The runtime for the browser (emscripten): what the page needs from the link. The game
# folder and the font files are packed beside it by scripts/web.sh.
#
# ASYNCIFY: the game's waits (the frame timer, the nested loops of its modal dialogs and
# message boxes) hand control back to the page instead of blocking it.
# Exceptions are caught as on the desktop (damaged archives, the top-level handler).
file(WRITE ${CMAKE_BINARY_DIR}/web-library-functions.json
  "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(LV_WEB_PRELOAD "" CACHE STRING "Files packed into the page's file system (emscripten --preload-file arguments)")
target_link_options(LantrnVo PRIVATE
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sUSE_SDL=0
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  # A factory (web/player.js calls it): the page's synthesizer keeps the global Module.
  -sMODULARIZE=1
  -sEXPORT_NAME=createLantrnVo
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,addRunDependency,removeRunDependency
  # SDL's audio calls these from JavaScript only; without them its device never starts.
  # (In a file: the build tools would escape their "$" twice on the command line.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json
  -fexceptions)
foreach(item IN LISTS LV_WEB_PRELOAD)
  target_link_options(LantrnVo PRIVATE "SHELL:--preload-file ${item}")
endforeach()
set_target_properties(LantrnVo PROPERTIES SUFFIX ".js")
