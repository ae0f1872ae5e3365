# Runs desktop/screenshots.script in a window of SDL's offscreen driver (no
# display needed) for a fresh player, writing its PNGs into OUT:
#   cmake -DPROGRAM=... -DSCRIPT=... -DOUT=... -P make_screenshots.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=offscreen
          "${PROGRAM}" --data-dir "${OUT}/player" --no-audio --ads off --seed 1
          --window 540x960 --script "${SCRIPT}"
  WORKING_DIRECTORY "${OUT}"
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${OUT}/player")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the screenshot script failed (${status}): ${errors}")
endif()
foreach(shot start win map play)
  if(NOT EXISTS "${OUT}/${shot}.png")
    message(FATAL_ERROR "the screenshot script made no ${shot}.png")
  endif()
endforeach()
