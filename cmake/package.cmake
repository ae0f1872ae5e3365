# The Debian package (`make package`): CPack over the install rules, with the
# runtime libraries' packages found by dpkg-shlibdeps from the binary itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brickbreaker)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Brick Breaker developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brick breaking game for touch screens and the desktop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Bounce the ball off the paddle and break every brick.\n\
A brick breaker made for touch screens, played in a portrait window with\n\
the mouse or a touch screen as the finger. Levels earn up to three stars;\n\
progress, gold and boosters are kept between runs.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Brick Breaker developers <developers@brickbreaker.invalid>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BB_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Control files with the modes dpkg gives them (lintian checks).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries' packages come from the binary; the font is read by path
# and notify-send is run by name, so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify-bin")
include(CPack)
