# The web build in a real browser: Debian's Chromium, headless, driven by
# npm's playwright-core (pinned in tests/browser/, installed into the build
# folder; it never downloads a browser of its own). Each test serves
# build/web/ on a port of its own and opens the page as a phone does.
enable_testing()
find_program(BB_NODE node REQUIRED)
find_program(BB_CHROMIUM chromium PATHS /usr/bin REQUIRED)

include("${CMAKE_CURRENT_LIST_DIR}/playwright.cmake")
bb_playwright_core(REQUIRED)

set(BB_BROWSER_SHOTS "${CMAKE_BINARY_DIR}/browser-shots" CACHE PATH
    "Where the browser tests leave their screenshots")
file(GLOB browser_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/browser/*.test.mjs")
foreach(test IN LISTS browser_tests)
  get_filename_component(name "${test}" NAME)
  string(REGEX REPLACE "\\.test\\.mjs$" "" name "${name}")
  add_test(NAME browser.${name} COMMAND "${BB_NODE}" "${test}")
  set_tests_properties(browser.${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "BB_SITE=${CMAKE_BINARY_DIR};BB_NODE_MODULES=${BB_BROWSER_MODULES};BB_CHROMIUM=${BB_CHROMIUM};BB_SHOTS=${BB_BROWSER_SHOTS};PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1")
endforeach()
