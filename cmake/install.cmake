# What `cmake --install` puts under the prefix (Debian's places for games;
# BB_INSTALL_GAMESDIR and BB_INSTALL_GAMEDATADIR move the first two):
#   games/brickbreaker
#   share/games/brickbreaker/{Levels,scenes}  the game's data (found from games/)
#   share/applications, share/metainfo       the desktop's entry and the app's metadata
#   share/icons/hicolor/NxN/apps             icons painted by the game's own art code
#   share/man/man6/brickbreaker.6.gz         the manual, written by the program from
#                                            its own command-line definition
#   share/doc/brickbreaker/{copyright,built-in-libraries,changelog.gz}
#                                            the licenses and the releases
include(GNUInstallDirs)

set(BB_APP_ID "com.brickbreaker.game")
set(BB_ICON_SIZES 16 22 32 48 64 128 256)

install(TARGETS brickbreaker RUNTIME DESTINATION ${BB_INSTALL_GAMESDIR})
# A stripped install (the package's) also drops the compiler's version
# notes, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BB_INSTALL_GAMESDIR}/brickbreaker\")
  endif()")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/Levels" "${CMAKE_SOURCE_DIR}/scenes"
        DESTINATION ${BB_INSTALL_GAMEDATADIR})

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

# Where the project lives on the web: the app's metadata links there, and
# its screenshots (made by the build, below) are published under it.
set(BB_HOMEPAGE "https://brickbreaker.example.org" CACHE STRING "The project's home page")
set(BB_BUGTRACKER "${BB_HOMEPAGE}/issues" CACHE STRING "Where players report problems")
set(BB_SCREENSHOTS_URL "${BB_HOMEPAGE}/screenshots/${PROJECT_VERSION}"
    CACHE STRING "Where the build's screenshots are published")

# The screenshots the metadata names, made by the game itself from a script
# so that they show it as it is (about 50 s, mostly the bot playing level 1
# in real time; `make package` builds them, the game alone does not wait
# for them): build/.../desktop/screenshots/{start,win,map,play}.png.
set(screenshots_dir "${CMAKE_BINARY_DIR}/desktop/screenshots")
add_custom_command(OUTPUT "${screenshots_dir}/play.png"
  COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:brickbreaker>
          -DSCRIPT=${CMAKE_SOURCE_DIR}/desktop/screenshots.script -DOUT=${screenshots_dir}
          -P "${CMAKE_SOURCE_DIR}/cmake/make_screenshots.cmake"
  DEPENDS brickbreaker "${CMAKE_SOURCE_DIR}/desktop/screenshots.script"
          "${CMAKE_SOURCE_DIR}/cmake/make_screenshots.cmake"
  COMMENT "Taking the screenshots of the app's metadata"
  VERBATIM)
add_custom_target(screenshots DEPENDS "${screenshots_dir}/play.png")

set(metainfo "${CMAKE_BINARY_DIR}/desktop/${BB_APP_ID}.metainfo.xml")
configure_file("${CMAKE_SOURCE_DIR}/desktop/${BB_APP_ID}.metainfo.xml.in" "${metainfo}" @ONLY)

# The releases, gzipped without a time stamp as Debian keeps them.
set(changelog "${CMAKE_BINARY_DIR}/desktop/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
  COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${changelog}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog"
  COMMENT "Compressing the changelog")

add_custom_target(desktop_files ALL DEPENDS ${icon_files} "${man_page}" "${changelog}")

install(FILES "${CMAKE_SOURCE_DIR}/desktop/${BB_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${metainfo}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${man_page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The licenses of the libraries built into the program (Box2D's source, the
# header-only ones), as their Debian packages give them: read here from the
# packages the build uses, never kept in the repository.
set(built_in_packages juce-modules-source-data libcli11-dev libtomlplusplus-dev
                      nlohmann-json3-dev libfmt-dev)
set(built_in_licenses "${CMAKE_BINARY_DIR}/built-in-libraries")
set(licenses_text "The licenses of the code built into brickbreaker, from the copyright files\n"
                  "of the Debian packages it was built from.\n")
foreach(package IN LISTS built_in_packages)
  set(license_file "/usr/share/doc/${package}/copyright")
  if(EXISTS "${license_file}")
    file(READ "${license_file}" license)
    string(APPEND licenses_text "\n==== ${package} (${license_file})\n\n${license}")
  else()
    message(WARNING "${license_file} not found: the package's built-in-libraries file lacks it")
  endif()
endforeach()
file(WRITE "${built_in_licenses}" "${licenses_text}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${changelog}" "${built_in_licenses}"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
