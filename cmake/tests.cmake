# The suite (GoogleTest, the real-window and command-line scripts, the
# level corpus replay) and the benchmarks: built with BUILD_TESTING only.

# ---- tests ------------------------------------------------------------------
enable_testing()
find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

include(cmake/test_binary.cmake)
bb_sources(test_sources tests tests/support)
if(test_sources)
  bb_test_binary(${test_sources})
  # (One variable only in ENVIRONMENT: gtest_discover_tests splits a list.)
  # Parameterised cases are named by their own name suffix, not by a dump
  # of the parameter's bytes.
  gtest_discover_tests(bb_tests
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    WORKING_DIRECTORY "${test_home}"
    PROPERTIES ENVIRONMENT "XDG_DATA_HOME=${test_home}/share")
endif()

# Real-window tests: each script gets the game binary and the source folder.
file(GLOB window_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/window/*.sh")
if(window_tests)
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    message(WARNING "xvfb-run not found (run scripts/bootstrap): window tests are left out")
  else()
    foreach(script IN LISTS window_tests)
      get_filename_component(script_name "${script}" NAME_WE)
      add_test(NAME window.${script_name}
               COMMAND "${XVFB_RUN}" -a -s "-screen 0 ${BB_XVFB_SCREEN}"
                       bash "${script}" "$<TARGET_FILE:brickbreaker>" "${CMAKE_SOURCE_DIR}")
      set_tests_properties(window.${script_name} PROPERTIES
        LABELS window
        TIMEOUT 300
        ENVIRONMENT "HOME=${CMAKE_BINARY_DIR}/test-home;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-home/share")
    endforeach()
  endif()
endif()

# Command-line tests: each script gets the game binary and the source folder.
file(GLOB cli_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/cli/*.sh")
foreach(script IN LISTS cli_tests)
  get_filename_component(script_name "${script}" NAME_WE)
  add_test(NAME cli.${script_name}
           COMMAND bash "${script}" "$<TARGET_FILE:brickbreaker>" "${CMAKE_SOURCE_DIR}")
  # 77: a test that cannot run here (a tmpfs needs root) says so and is skipped.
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
bb_sources(bench_sources bench)
if(bench_sources)
  find_package(benchmark CONFIG REQUIRED)
  add_executable(bb_bench ${bench_sources})
  target_link_libraries(bb_bench PRIVATE bb_app benchmark::benchmark benchmark::benchmark_main)
endif()
