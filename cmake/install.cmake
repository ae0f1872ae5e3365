# What `cmake --install` puts under the prefix:
#   bin/brickbreaker
#   share/brickbreaker/{Levels,scenes}        the game's data (found from bin/)
#   share/applications, share/metainfo       the desktop's entry and the app's metadata
#   share/icons/hicolor/NxN/apps             icons painted by the game's own art code
#   share/man/man6/brickbreaker.6.gz         the manual, written by the program from
#                                            its own command-line definition
include(GNUInstallDirs)

set(BB_APP_ID "com.brickbreaker.game")
set(BB_ICON_SIZES 48 64 128 256)

install(TARGETS brickbreaker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/Levels" "${CMAKE_SOURCE_DIR}/scenes"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/brickbreaker)

# Icons: a small tool paints them at build time.
add_executable(paint_icon "${CMAKE_SOURCE_DIR}/tools/paint_icon.cpp"
                          "${CMAKE_SOURCE_DIR}/src/platform/sdl/png_file.cpp")
target_include_directories(paint_icon PRIVATE "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(paint_icon PRIVATE bb_art PNG::PNG)
set(icon_files "")
foreach(size IN LISTS BB_ICON_SIZES)
  set(icon "${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}/${BB_APP_ID}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/desktop/icons/${size}x${size}"
    COMMAND paint_icon ${size} "${icon}"
    DEPENDS paint_icon
    COMMENT "Painting the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_files "${icon}")
  install(FILES "${icon}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual: the program prints it from the same definition as its --help.
set(man_page "${CMAKE_BINARY_DIR}/desktop/brickbreaker.6.gz")
add_custom_command(OUTPUT "${man_page}"
  COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:brickbreaker> -DOUTPUT=${man_page}
          -P "${CMAKE_SOURCE_DIR}/cmake/write_man_page.cmake"
  DEPENDS brickbreaker "${CMAKE_SOURCE_DIR}/cmake/write_man_page.cmake"
  COMMENT "Writing the manual page"
  VERBATIM)

set(metainfo "${CMAKE_BINARY_DIR}/desktop/${BB_APP_ID}.metainfo.xml")
configure_file("${CMAKE_SOURCE_DIR}/desktop/${BB_APP_ID}.metainfo.xml.in" "${metainfo}" @ONLY)

add_custom_target(desktop_files ALL DEPENDS ${icon_files} "${man_page}")

install(FILES "${CMAKE_SOURCE_DIR}/desktop/${BB_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${metainfo}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
