# The Debian package (scripts/package.sh): cpack -G DEB over the install rules.
set(CPACK_PACKAGE_NAME lantrnvo)
set(CPACK_PACKAGE_VENDOR "Lanterne runtime developers")
set(CPACK_PACKAGE_CONTACT "Lanterne runtime developers <lanterne@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "runtime for the visual novel Lanterne plus Voice")
set(CPACK_PACKAGE_DESCRIPTION "Plays the visual novel from its original data files on a \
Linux desktop, with a small sample game of its own. Includes lvtool for the game's data \
formats and the updater.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LV_HOME_PAGE})
# The shared libraries come from dpkg-shlibdeps; what is loaded by name at run time is
# listed: the Japanese fonts fontconfig picks, the default SoundFont.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho, timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
