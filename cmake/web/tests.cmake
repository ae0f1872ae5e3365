# The unit suite under node: one test that runs the whole GoogleTest binary
# (a node start per case would cost more than the cases themselves).
enable_testing()

# Left out of this build, each for what it needs that node has not:
set(web_left_out
  # SDL: its text, fonts, offscreen pictures, the renderer's choice, SDL's
  # audio device
  platform_font_files_test
  platform_offscreen_render_test platform_renderer_choice_test
  platform_voice_mixer_test
  # the browser's letters measured against SDL_ttf's
  platform_stb_text_vs_sdl_ttf_test
  # the window: its pointer input (SDL's events), geometry, the ad views
  # drawn with SDL_ttf's letters
  platform_pointer_input_test platform_window_geometry_test
  platform_ad_input_test platform_ad_overlay_test)
bb_sources(web_test_sources tests tests/support)
foreach(name IN LISTS web_left_out)
  list(FILTER web_test_sources EXCLUDE REGEX "/tests/${name}\\.cpp$")
endforeach()

# What the window's room would answer, as a machine without a display.
list(APPEND web_test_sources "${CMAKE_SOURCE_DIR}/tests/web/no_window.cpp")
# The browser's own pieces where node has none of the browser's APIs.
list(APPEND web_test_sources "${CMAKE_SOURCE_DIR}/tests/web/browser_fallbacks_test.cpp")

include(cmake/test_binary.cmake)
bb_test_binary(${web_test_sources})
find_program(NODE node REQUIRED)
# Cases left out under node, each for what node (and a browser) has not:
set(web_left_out_cases
  # the folder lock: emscripten's flock() locks nothing, so a second holder
  # is never kept out (the browser build needs a lock of its own)
  GameLock.KeepsASecondHolderOutUntilTheFirstLetsGo
  GameLock.SomethingElseInPlaceOfTheFileIsLeftAloneWithAWarning
  StoreFile.AStoreCommandWaitsForNoGameOnTheFolder
  # FIFOs: emscripten's file system neither makes nor tells apart a pipe
  StoreEdges.AReminderFileThatIsAPipeKeepsTheRemindersInMemory
  Kinds/StoreNotAFile.IsRefusedWithoutWaitingAndLeftAlone/Fifo*
  # notify-send: WebAssembly starts no programs
  DesktopNotifications.TitleAndMessageArriveAsExactSingleArguments
  DesktopNotifications.FinishedOnesAreReapedByTheNextShowAndAtTheEnd
  GameServices.AReminderDueWhileTheGameWasClosedIsShownAtTheNextStart
  # the account's home folder from the password database, without HOME
  DefaultDataDir.WithoutHomeVariableUsesTheAccountsHome
  # TZ: emscripten's local time is the JavaScript engine's zone, whatever
  # TZ says
  WallClock.ReadsAndWritesTheLocalDateAndTimeInOneFixedForm
  # threads: this build has none (a window's loading thread is a desktop's)
  BehaviourBlocks.ReservedOnAThreadThatEndsGoBackToTheHeap)
list(JOIN web_left_out_cases ":" web_filter)
add_test(NAME web.unit COMMAND "${NODE}" "$<TARGET_FILE:bb_tests>" "--gtest_filter=-${web_filter}"
         WORKING_DIRECTORY "${test_home}")
set_tests_properties(web.unit PROPERTIES TIMEOUT 1200 ENVIRONMENT "XDG_DATA_HOME=${test_home}/share")

# The browser's own pieces (sound, the lock across tabs, reminders, the
# packed font's letters) on a small page of their own, in Debian's headless
# Chromium driven by npm's playwright-core (the browser tests' pin, in
# tests/browser/; it never downloads a browser). Skipped (77) where either
# is missing. The page's module is built for a browser, not for node: its
# link options are its own.
add_executable(bb_browser_pieces "${CMAKE_SOURCE_DIR}/tests/web/browser_pieces.cpp")
target_link_libraries(bb_browser_pieces PRIVATE bb_platform)
set_property(TARGET bb_browser_pieces PROPERTY LINK_OPTIONS
  -fexceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
include(cmake/web/fonts.cmake)
bb_web_pack_fonts(bb_browser_pieces)
find_program(BB_CHROMIUM chromium)
include(cmake/web/playwright.cmake)
bb_playwright_core()
add_test(NAME web.browser_pieces
         COMMAND "${NODE}" "${CMAKE_SOURCE_DIR}/tests/web/browser_pieces.test.mjs"
                 "$<TARGET_FILE_DIR:bb_browser_pieces>")
set_tests_properties(web.browser_pieces PROPERTIES
  SKIP_RETURN_CODE 77
  TIMEOUT 180
  ENVIRONMENT "BB_CHROMIUM=${BB_CHROMIUM};BB_NODE_MODULES=${BB_BROWSER_MODULES};PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1")

# One physics: the program itself as WebAssembly under node plays the bot's
# levels and proves them as the native program does, to the last frame
# (tests/web/same_physics.sh compares their tables). The native program is
# the debug build's, which `make test` makes before `make test-web`.
add_executable(bb_program_node "${CMAKE_SOURCE_DIR}/src/app/main.cpp"
                               "${CMAKE_SOURCE_DIR}/tests/web/no_window.cpp")
target_link_libraries(bb_program_node PRIVATE bb_app)
set(BB_NATIVE_PROGRAM "${CMAKE_SOURCE_DIR}/build/debug/brickbreaker" CACHE FILEPATH
    "The native program the node build's tables are compared with")
add_test(NAME web.same_physics
         COMMAND bash "${CMAKE_SOURCE_DIR}/tests/web/same_physics.sh" "${NODE}"
                 "$<TARGET_FILE:bb_program_node>" "${BB_NATIVE_PROGRAM}")
set_tests_properties(web.same_physics PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
