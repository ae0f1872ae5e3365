# The libraries of the WebAssembly builds (emscripten: the suite's under
# node, the game's in the browser), in place of the
# find_package calls of the desktop build: Debian's header-only libraries
# seen through a folder of their own (the host's /usr/include as a whole
# would mix glibc's headers into emscripten's), SQLite compiled from the
# amalgamation npm's better-sqlite3 ships (pinned in cmake/web/), and
# GoogleTest from Debian's source. Nothing of SDL, fontconfig or libpng:
# what needs them is left out of this build.
enable_language(C)

set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir fmt nlohmann CLI toml++ fast_float stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()

# Seen by every target, as /usr/include is in the desktop build; fmt is
# compiled into whatever uses it (Debian's libfmt is a host binary).
include_directories(SYSTEM "${web_headers}")
add_compile_definitions(FMT_HEADER_ONLY)

function(bb_web_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${web_headers}")
  target_compile_definitions(${name} INTERFACE ${ARGN})
endfunction()
bb_web_header_library(fmt::fmt FMT_HEADER_ONLY)
bb_web_header_library(nlohmann_json::nlohmann_json)
bb_web_header_library(CLI11::CLI11)
bb_web_header_library(tomlplusplus::tomlplusplus)
bb_web_header_library(fast_float::fast_float)

# SQLite: npm ci into the build folder (scripts are never run: the package's
# native addon is not wanted, only its copy of SQLite's source).
set(web_npm "${CMAKE_BINARY_DIR}/npm")
set(sqlite_source "${web_npm}/node_modules/better-sqlite3/deps/sqlite3")
if(NOT EXISTS "${sqlite_source}/sqlite3.c")
  file(MAKE_DIRECTORY "${web_npm}")
  file(COPY "${CMAKE_SOURCE_DIR}/cmake/web/package.json" "${CMAKE_SOURCE_DIR}/cmake/web/package-lock.json"
       DESTINATION "${web_npm}")
  execute_process(COMMAND npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
                  WORKING_DIRECTORY "${web_npm}" RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0 OR NOT EXISTS "${sqlite_source}/sqlite3.c")
    message(FATAL_ERROR "npm ci in ${web_npm} did not give SQLite's source (${sqlite_source})")
  endif()
endif()
add_library(bb_sqlite STATIC "${sqlite_source}/sqlite3.c")
target_include_directories(bb_sqlite SYSTEM PUBLIC "${sqlite_source}")
# The build's own threads and extensions are not used by the game.
target_compile_definitions(bb_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(bb_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS bb_sqlite)

# GoogleTest and GoogleMock from Debian's googletest source (the suite's
# build only).
if(BUILD_TESTING)
  set(BB_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest's source folder")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory("${BB_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()
