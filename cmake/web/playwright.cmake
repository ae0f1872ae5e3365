# npm's playwright-core, pinned in tests/browser/, installed into
# BUILD/browser-npm/ at configure time for the tests that drive Debian's
# Chromium (it never downloads a browser of its own). Sets
# BB_BROWSER_MODULES to its node_modules folder; `REQUIRED` fails the
# configure step when npm cannot install it, otherwise the tests that need
# it skip.
function(bb_playwright_core)
  set(npm_dir "${CMAKE_BINARY_DIR}/browser-npm")
  set(lock "${CMAKE_SOURCE_DIR}/tests/browser/package-lock.json")
  set(BB_BROWSER_MODULES "${npm_dir}/node_modules" PARENT_SCOPE)
  if(EXISTS "${npm_dir}/node_modules/playwright-core/package.json" AND NOT "${lock}" IS_NEWER_THAN "${npm_dir}/package-lock.json")
    return()
  endif()
  file(MAKE_DIRECTORY "${npm_dir}")
  file(COPY "${CMAKE_SOURCE_DIR}/tests/browser/package.json" "${lock}" DESTINATION "${npm_dir}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
                          npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
                  WORKING_DIRECTORY "${npm_dir}" RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0 AND "REQUIRED" IN_LIST ARGN)
    message(FATAL_ERROR "npm ci in ${npm_dir} did not install playwright-core")
  endif()
endfunction()
