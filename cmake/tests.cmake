# The suite (GoogleTest, the real-window and command-line scripts, the
# level corpus replay) and the benchmarks: built with BUILD_TESTING only.

# ---- tests ------------------------------------------------------------------
enable_testing()
find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

include(cmake/test_binary.cmake)
bb_sources(test_sources tests tests/support)
# The browser's letters are plain C++: measured natively against SDL_ttf's.
list(APPEND test_sources "${CMAKE_SOURCE_DIR}/src/platform/web/stb_text_raster.cpp")
if(test_sources)
  bb_test_binary(${test_sources})
  # (One variable only in ENVIRONMENT: gtest_discover_tests splits a list.)
  if(BB_SANITIZE)
    # Under the sanitizers a process takes a fifth of a second to start, more
    # than most cases take to run: the cases run in a few processes (shards
    # of the whole), each read by the leak checker at its end.
    set(unit_shards 4)
    math(EXPR last_shard "${unit_shards} - 1")
    foreach(shard RANGE ${last_shard})
      add_test(NAME unit.shard${shard} COMMAND bb_tests)
      set_tests_properties(unit.shard${shard} PROPERTIES
        WORKING_DIRECTORY "${test_home}"
        LABELS unit
        TIMEOUT 600
        ENVIRONMENT "XDG_DATA_HOME=${test_home}/share;GTEST_TOTAL_SHARDS=${unit_shards};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    # Parameterised cases are named by their own name suffix, not by a dump
    # of the parameter's bytes.
    gtest_discover_tests(bb_tests
      DISCOVERY_TIMEOUT 60
      NO_PRETTY_VALUES
      WORKING_DIRECTORY "${test_home}"
      PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${test_home}/share")
  endif()

  # The cases about file rights (read-only and unreadable files and folders)
  # skip themselves under root, who may write anything: as root this runs
  # them again as the user nobody.
  set(file_rights_cases
    "StoreFile.AnUnreadableFileIsLeftAsItIs"
    "StoreFile.AReadOnlyFilePlaysWithTheSavedProgressWithoutChangingIt"
    "StoreEdges.AReadOnlyFileWithACutOffWritePlaysFromTheCommittedProgress"
    "Obstacles/UnusableReminderFile.*")
  list(JOIN file_rights_cases ":" file_rights_filter)
  add_test(NAME unprivileged.file_rights
           COMMAND bash "${CMAKE_SOURCE_DIR}/tests/as_nobody.sh" "$<TARGET_FILE:bb_tests>"
                   "${file_rights_filter}")
  set_tests_properties(unprivileged.file_rights PROPERTIES
    LABELS unprivileged
    SKIP_RETURN_CODE 77
    TIMEOUT 120)
endif()

# Real-window tests: each script gets the game binary and the source folder.
file(GLOB window_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/window/*.sh")
# Without Xvfb they cannot run: the configure step says so loudly and the
# suite fails with the reason, unless they are left out on purpose
# (-DBB_WINDOW_TESTS=OFF).
option(BB_WINDOW_TESTS "Run the real-window tests (under Xvfb)" ON)
if(window_tests AND NOT BB_WINDOW_TESTS)
  message(STATUS "Real-window tests left out (BB_WINDOW_TESTS=OFF)")
elseif(window_tests)
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN OR NOT EXISTS "${XVFB_RUN}")
    set(no_xvfb "xvfb-run not found: the real-window tests cannot run. Install it with \
scripts/bootstrap --test (Debian's xvfb), or leave them out with -DBB_WINDOW_TESTS=OFF.")
    message(WARNING "\n${no_xvfb}\n")
    add_test(NAME window.xvfb_missing COMMAND sh -c "echo \"$1\" >&2; exit 1" sh "${no_xvfb}")
    set_tests_properties(window.xvfb_missing PROPERTIES LABELS window)
  else()
    foreach(script IN LISTS window_tests)
      get_filename_component(script_name "${script}" NAME_WE)
      # Each on a screen of its own (xvfb-run -a can hand one number to two
      # tests that start together).
      add_test(NAME window.${script_name}
               COMMAND bash "${CMAKE_SOURCE_DIR}/tests/support/on_own_screen.sh" "${BB_XVFB_SCREEN}"
                       bash "${script}" "$<TARGET_FILE:brickbreaker>" "${CMAKE_SOURCE_DIR}")
      set_tests_properties(window.${script_name} PROPERTIES
        LABELS window
        TIMEOUT 300
        ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/share;BB_WINDOW_TEST_KEEP=${CMAKE_BINARY_DIR}/window-tests/${script_name}")
    endforeach()
  endif()
endif()

# Command-line tests: each script gets the game binary and the source folder.
file(GLOB cli_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/cli/*.sh")
foreach(script IN LISTS cli_tests)
  get_filename_component(script_name "${script}" NAME_WE)
  add_test(NAME cli.${script_name}
           COMMAND bash "${script}" "$<TARGET_FILE:brickbreaker>" "${CMAKE_SOURCE_DIR}")
  # 77: a script that cannot run here (a tmpfs needs root, a tool it needs
  # is missing) says so and is reported skipped, not passed.
  set_tests_properties(cli.${script_name} PROPERTIES
    LABELS cli
    SKIP_RETURN_CODE 77
    TIMEOUT 600
    ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/share")
endforeach()

# ---- fuzz corpus replay -----------------------------------------------------
# Every build replays the level fuzz target's corpus as a test: the shipped
# levels and the saved inputs.
add_executable(bb_fuzz_replay fuzz/level_fuzz.cpp fuzz/replay_main.cpp)
target_link_libraries(bb_fuzz_replay PRIVATE bb_game)
add_test(NAME fuzz.level_corpus
         COMMAND bb_fuzz_replay "${CMAKE_SOURCE_DIR}/Levels" "${CMAKE_SOURCE_DIR}/fuzz/corpus")
set_tests_properties(fuzz.level_corpus PROPERTIES LABELS fuzz)

# ---- benchmarks -------------------------------------------------------------
# (Not under the sanitizers: their timings would measure the sanitizers.)
bb_sources(bench_sources bench)
if(bench_sources AND NOT BB_SANITIZE)
  find_package(benchmark CONFIG REQUIRED)
  add_executable(bb_bench ${bench_sources})
  target_link_libraries(bb_bench PRIVATE bb_app benchmark::benchmark benchmark::benchmark_main)
endif()
