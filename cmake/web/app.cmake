# The game for a phone's browser: build/web/brickbreaker.js, .wasm and
# .data (the levels and scenes, packed), beside the page's files. The
# page is its window (src/platform/web); the command line is the page's
# query string, mapped onto the same options by the module's glue.
add_executable(brickbreaker "${CMAKE_SOURCE_DIR}/src/app/main.cpp")
target_link_libraries(brickbreaker PRIVATE bb_app)
set(web_room "${CMAKE_SOURCE_DIR}/src/platform/web")
target_link_options(brickbreaker PRIVATE
  # A page's module: its files next to the page, memory that grows as a
  # long game needs, a runtime kept when main returns into the page's loop.
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  # Debian's emscripten would minify a page it does not make anyway.
  -sMINIFY_HTML=0
  # The data folder on IndexedDB, what the glue and the test hook call.
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall','UTF8ToString']"
  # The tab lock's calls are asked for before main: nothing else links them.
  "-sEXPORTED_FUNCTIONS=['_main','_bb_page_ask_lock','_bb_page_lock_state']"
  "--pre-js=${web_room}/module_glue.js"
  # The game's data at /game, as an installed game has it.
  "--preload-file=${CMAKE_SOURCE_DIR}/Levels@/game/Levels"
  "--preload-file=${CMAKE_SOURCE_DIR}/scenes@/game/scenes"
  "--exclude-file=*~")
set_property(TARGET brickbreaker APPEND PROPERTY LINK_DEPENDS
             "${web_room}/module_glue.js")
# The data changes with the levels and scenes: relink (glob at configure
# time, as the sources are).
file(GLOB_RECURSE web_data CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/Levels/*" "${CMAKE_SOURCE_DIR}/scenes/*")
set_property(TARGET brickbreaker APPEND PROPERTY LINK_DEPENDS ${web_data})

# The letters (DejaVu Sans), cut down to what the game writes.
include(cmake/web/fonts.cmake)
include(cmake/web/font_subset.cmake)
bb_web_subset_fonts()
bb_web_pack_fonts(brickbreaker)

# The page (index.html, the web app's manifest, the service worker, the
# icons) and its server.
if(EXISTS "${CMAKE_SOURCE_DIR}/cmake/web/page.cmake")
  include(cmake/web/page.cmake)
endif()
