# Fails when a source file outside src/platform/sdl/ includes an SDL or Dear ImGui header
# (or a header of that folder, which would bring them in).
#   cmake -DROOT=<source tree> -P platform_boundary.cmake
if(NOT ROOT)
  message(FATAL_ERROR "platform_boundary.cmake: set ROOT to the source tree")
endif()

set(forbidden
  "(^|/)SDL[^/]*\\.h$"        # SDL.h, SDL_audio.h, ...
  "^SDL2/"
  "(^|/)imgui[^/]*\\.h$"      # imgui.h, imgui_internal.h, imgui_impl_*.h
  "(^|/)backends/"
  "^platform/sdl/")

set(count 0)
set(report "")
foreach(dir IN ITEMS src tests bench fuzz tools sample)
  file(GLOB_RECURSE files LIST_DIRECTORIES false
    ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.hpp ${ROOT}/${dir}/*.inl
    ${ROOT}/${dir}/*.c ${ROOT}/${dir}/*.cc ${ROOT}/${dir}/*.cpp)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel ${ROOT} ${file})
    if(rel MATCHES "^src/platform/sdl/")
      continue()
    endif()
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      foreach(pattern IN LISTS forbidden)
        if(header MATCHES "${pattern}")
          math(EXPR count "${count} + 1")
          string(APPEND report "  ${rel}: ${header}\n")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(count GREATER 0)
  message(FATAL_ERROR
    "platform boundary: ${count} includes of SDL or Dear ImGui outside src/platform/sdl/\n"
    "${report}")
endif()
message(STATUS "platform boundary: no SDL or Dear ImGui include outside src/platform/sdl/")
