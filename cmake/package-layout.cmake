# Run by CPack between installing into its staging folder and making the Debian package
# (CPACK_PRE_BUILD_SCRIPTS): what a Debian package holds differently from `cmake --install`.
# - The game goes to /usr/games, as Debian's policy asks of games; a plain install keeps it
#   in bin/, which every PATH holds. It finds the sample game from either (../share).
# - The programs lose the compilers' .comment notes, which a plain strip keeps.
# - lintian's overrides, each with the reason the tag does not apply, go with the package.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${root}/bin/LantrnVo)
  message(FATAL_ERROR "package layout: no ${root}/bin/LantrnVo in the staging folder")
endif()
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/LantrnVo ${root}/games/LantrnVo)
foreach(program games/LantrnVo bin/lvtool libexec/lantrnvo/updater)
  execute_process(COMMAND ${CPACK_LV_OBJCOPY} --remove-section=.comment ${root}/${program}
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "package layout: objcopy failed on ${program}")
  endif()
endforeach()
# Copied, not installed: file(INSTALL) would put the staging folder under DESTDIR again.
set(overrides ${root}/share/lintian/overrides/lantrnvo)
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_LV_SOURCE_DIR}/data/lantrnvo.lintian-overrides ${overrides})
file(CHMOD ${overrides} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
