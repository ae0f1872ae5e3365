# The page around the web build, written next to the module in build/web/:
# the page itself (web/), the web app manifest, its icons painted by the
# game's art code (the native paint_icon: `make web` builds it first), and
# the service worker that keeps this build for offline play, named after
# the build's version and files. Included by the web build after its
# `brickbreaker` target.
set(BB_PAINT_ICON "${CMAKE_SOURCE_DIR}/build/release/paint_icon"
    CACHE FILEPATH "The native icon painter (the release build's paint_icon)")
if(NOT EXISTS "${BB_PAINT_ICON}")
  message(FATAL_ERROR "No icon painter at ${BB_PAINT_ICON}: `make web` builds it first "
                      "(cmake --preset release && cmake --build --preset release --target paint_icon)")
endif()

set(page_source "${CMAKE_SOURCE_DIR}/web")
set(site "${CMAKE_BINARY_DIR}")
set(page_files "")
foreach(name index.html page.js page.css manifest.webmanifest)
  add_custom_command(OUTPUT "${site}/${name}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${page_source}/${name}" "${site}/${name}"
    DEPENDS "${page_source}/${name}"
    VERBATIM)
  list(APPEND page_files "${site}/${name}")
endforeach()

# icons/NAME.png painted by paint_icon with OPTIONS (the size last).
function(bb_page_icon name)
  set(icon "${site}/icons/${name}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${site}/icons"
    COMMAND "${BB_PAINT_ICON}" ${ARGN} "${icon}"
    DEPENDS "${BB_PAINT_ICON}"
    COMMENT "Painting the web app's ${name}.png"
    VERBATIM)
  set(page_files ${page_files} "${icon}" PARENT_SCOPE)
endfunction()
bb_page_icon(icon-192 192)
bb_page_icon(icon-512 512)
bb_page_icon(icon-maskable-512 --maskable 512)

# Every file the game needs, as the service worker keeps them ("./" is the
# page as the home screen opens it).
set(page_kept ./ index.html page.js page.css manifest.webmanifest
    icons/icon-192.png icons/icon-512.png icons/icon-maskable-512.png
    brickbreaker.js brickbreaker.wasm brickbreaker.data)
add_custom_target(bb_page ALL DEPENDS ${page_files})

# Written on every build (it is cheap), replaced only when the build's files
# changed: the cache's name is the version and a hash of every kept file.
add_custom_target(bb_service_worker ALL
  COMMAND "${CMAKE_COMMAND}" -DSITE=${site} -DVERSION=${PROJECT_VERSION}
          "-DFILES=${page_kept}" -DTEMPLATE=${page_source}/sw.js.in
          -P "${CMAKE_CURRENT_LIST_DIR}/write_service_worker.cmake"
  BYPRODUCTS "${site}/sw.js"
  COMMENT "Writing the service worker of this build"
  VERBATIM)
add_dependencies(bb_service_worker bb_page)
if(TARGET brickbreaker)
  add_dependencies(bb_service_worker brickbreaker)
endif()

# The site alone, for a host: `cmake --install build/web --prefix DIR`
# copies the files above and sw.js into DIR, without the build's own.
foreach(name IN LISTS page_kept ITEMS sw.js)
  if(NOT name STREQUAL "./")
    get_filename_component(folder "${name}" DIRECTORY)
    install(FILES "${site}/${name}" DESTINATION "./${folder}")
  endif()
endforeach()

# The page in a real browser (make test-web-browser turns them on).
option(BB_BROWSER_TESTS "The web build's tests in Debian's Chromium" OFF)
if(BB_BROWSER_TESTS)
  include("${CMAKE_CURRENT_LIST_DIR}/browser_tests.cmake")
endif()
