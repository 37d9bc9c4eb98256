# What `cmake --install` puts where (under CMAKE_INSTALL_PREFIX, e.g. /usr): the programs,
# the desktop entry, the AppStream metadata, the icons, the manual pages and the documents;
# sample/CMakeLists.txt installs the sample game into LV_SHARE_DIR/game, where the runtime
# finds it relative to itself (../share/lantrnvo/game), so the tree may be moved, and the
# screenshots taken from it into LV_SHARE_DIR/screenshots.
set(LV_APP_ID org.example.Lanterne)

install(TARGETS LantrnVo lvtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The updater is copied into update packages and run from there, never from a PATH, where
# its plain name could meet another program's.
install(TARGETS updater RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/lantrnvo)

install(FILES ${CMAKE_SOURCE_DIR}/data/${LV_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo and the copyright file name the home page, which a build may change.
configure_file(${CMAKE_SOURCE_DIR}/data/${LV_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/data/${LV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${LV_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/lantrnvo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${LV_APP_ID}.svg)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/lantrnvo-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${LV_APP_ID}.png)
endforeach()

# Manual pages carry the version and are installed compressed, as Debian wants them.
find_program(LV_GZIP gzip REQUIRED)
set(LV_VERSION ${PROJECT_VERSION})
foreach(page LantrnVo.6 lvtool.1)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${LV_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/man/${page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND LV_MAN_PAGES ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${LV_MAN_PAGES})

# The README and the format documents, which lvtool(1) points to; the machine-readable
# copyright file and the changelog, compressed, where Debian keeps them.
file(GLOB LV_DOCS ${CMAKE_SOURCE_DIR}/docs/*.md)
set(LV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/lantrnvo)
configure_file(${CMAKE_SOURCE_DIR}/data/copyright ${CMAKE_BINARY_DIR}/data/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/changelog ${CMAKE_BINARY_DIR}/data/changelog COPYONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/changelog.gz
  COMMAND ${LV_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/data/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/data/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/data/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${LV_DOCS} ${CMAKE_BINARY_DIR}/data/copyright
  ${CMAKE_BINARY_DIR}/data/changelog.gz DESTINATION ${LV_DOC_DIR})
