# Runs the program's hidden --man-page and keeps the page gzipped (as Debian
# ships manuals): cmake -DPROGRAM=... -DOUTPUT=....gz -P write_man_page.cmake
string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(COMMAND "${PROGRAM}" --man-page OUTPUT_FILE "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${page}")
  message(FATAL_ERROR "${PROGRAM} --man-page failed (${status})")
endif()
execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot gzip ${page}")
endif()
