# The Debian package (scripts/package.sh): cpack -G DEB over the install rules.
set(CPACK_PACKAGE_NAME lantrnvo)
set(CPACK_PACKAGE_VENDOR "Lanterne runtime developers")
set(CPACK_PACKAGE_CONTACT "Lanterne runtime developers <lanterne@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "runtime for the visual novel Lanterne plus Voice")
# The long description goes into the control file line by line: lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Plays the visual novel Lanterne plus Voice from its original
data files (scenario, pictures, animations, voices, sound effects and MIDI
music) in a window or full screen on a Linux desktop, with saves, read-text
skipping, auto-advance, a backlog, rollback and game pad play.
.
A small game of its own, made entirely by the project, is installed with it
and starts when no other game is found. Includes lvtool, which works on every
data format the game reads, and the update installer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LV_HOME_PAGE})
# The shared libraries come from dpkg-shlibdeps (liburing2 for the saves' background
# flushes among them); what is loaded by name at run time is listed: the Japanese fonts
# fontconfig picks, the default SoundFont.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# The Debian layout (/usr/games, programs without .comment) is made in the staging folder.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package-layout.cmake)
# CPack hands the script only CPACK_ variables.
set(CPACK_LV_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_LV_SOURCE_DIR ${CMAKE_SOURCE_DIR})
include(CPack)
