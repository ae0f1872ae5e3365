# The suite's GoogleTest binary from these sources, the desktop's and the
# node build's alike; sets test_home, the folder its tests run in (tests
# never touch the real user data folder, whatever they do).
function(bb_test_binary)
  add_executable(bb_tests ${ARGN})
  target_include_directories(bb_tests PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  # Tests read fixtures of the source tree (the game itself finds it at run time).
  target_compile_definitions(bb_tests PRIVATE BRICKBREAKER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(bb_tests PRIVATE bb_app GTest::gtest_main GTest::gmock)
  set(test_home "${CMAKE_BINARY_DIR}/test-home" PARENT_SCOPE)
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-home")
endfunction()
