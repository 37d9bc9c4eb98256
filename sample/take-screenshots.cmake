# Takes the screenshots software centres show (data/org.example.Lanterne.metainfo.xml) from
# a headless run of the sample game: the title screen and the first choice. The same keys
# every time and a virtual clock, so the pictures are the same on every build.
#
#   cmake -DLANTRNVO=PROGRAM -DGAME_DIR=DIR -DOUT_DIR=DIR -P take-screenshots.cmake
foreach(var LANTRNVO GAME_DIR OUT_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "take-screenshots.cmake needs -D${var}=...")
  endif()
endforeach()

# The title has faded in by tick 58; DOWN and RETURN start a new game, then every eight
# ticks the pointer is parked, DOWN lights the first item of whatever offers items and
# RETURN moves the text on, until the first choice shows with its first item lit.
set(title_tick 58)
set(choice_tick 340)
set(input "60 key DOWN\n64 key RETURN\n")
foreach(t RANGE 80 ${choice_tick} 8)
  math(EXPR t2 "${t} + 2")
  math(EXPR t5 "${t} + 5")
  string(APPEND input "${t} move 630 5\n${t2} key DOWN\n")
  if(t5 LESS choice_tick)
    string(APPEND input "${t5} key RETURN\n")
  endif()
endforeach()

# The run's saves, sys_.dat and state stay in a scratch folder, never in the game.
set(run ${OUT_DIR}/run)
file(REMOVE_RECURSE ${run})
file(MAKE_DIRECTORY ${run})
file(WRITE ${run}/input.txt "${input}")
math(EXPR ticks "${choice_tick} + 1")
execute_process(
  COMMAND ${LANTRNVO} --headless --ticks ${ticks} --input ${run}/input.txt
          --shot-at ${title_tick},${choice_tick} --out ${run} --save-dir ${run}/saves
          --state ${run}/state.json ${GAME_DIR}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the headless run for the screenshots ended with ${code}:\n${output}")
endif()
# A run that never reached the choice would give a picture of something else.
file(READ ${run}/state.json state)
if(NOT state MATCHES "\"choice_list\":\\[\"")
  message(FATAL_ERROR "the headless run did not reach the first choice:\n${state}")
endif()
file(COPY_FILE ${run}/shot-${title_tick}.png ${OUT_DIR}/title.png)
file(COPY_FILE ${run}/shot-${choice_tick}.png ${OUT_DIR}/choice.png)
file(REMOVE_RECURSE ${run})
