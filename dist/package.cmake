# The Debian package: `cpack -G DEB` in the build folder makes kaatola_<version>_<arch>.deb from the install rules.

set(KAATOLA_PACKAGE_MAINTAINER "The Kaatola team <kaatola@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package: name <address>")

# What Debian wants in share/doc beside what every install gets: the licence in its machine-readable
# form, pointing to the GPL the system keeps, and a changelog, both only in the package.
set(_deb_doc ${CMAKE_CURRENT_BINARY_DIR}/deb-doc)
execute_process(COMMAND date -u -R -d "${KAATOLA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE _release_rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY CONTENT [=[
kaatola (@PROJECT_VERSION@) unstable; urgency=medium

  * First release: the whole game, a command line with --help and --version,
    manual pages in English and Finnish, any General MIDI soundfont.

 -- @KAATOLA_PACKAGE_MAINTAINER@  @_release_rfc2822@
]=])
configure_file(debian/copyright ${_deb_doc}/copyright COPYONLY)
# Compressed without a name or time inside, so the same sources give the same package.
add_custom_command(OUTPUT ${_deb_doc}/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/changelog
  COMMAND ${CMAKE_COMMAND} -E rename ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${_deb_doc}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog VERBATIM)
add_custom_target(kaatola_deb_doc ALL DEPENDS ${_deb_doc}/changelog.gz)

set(CPACK_PACKAGE_NAME kaatola)
set(CPACK_PACKAGE_VENDOR "The Kaatola team")
set(CPACK_PACKAGE_CONTACT ${KAATOLA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lumberjack's hundred days in a Finnish forest")
set(CPACK_PACKAGE_DESCRIPTION [=[
A lumberjack lives a hundred days in a cabin in the middle of a Finnish forest.
Fell trees with the mouse, sell the birch logs to the timber truck, buy tools,
food, firewood and shotgun shells in the shop, and keep the cabin warm and the
larder full. Hares, moose and bears roam the forest at night; they can be
hunted, but a shot may bring the nature protector.

All of the game's texts are in Finnish.]=])
set(CPACK_STRIP_FILES ON)
# The install rules themselves, and the package's own share/doc files beside them.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALLED_DIRECTORIES ${_deb_doc} ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/kaatola)

# The time stamps of the commit, and what Debian leaves out of a package (see the two scripts).
execute_process(COMMAND date -u +%s -d "${KAATOLA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE KAATOLA_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(cpack-project.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/cpack-project.cmake @ONLY)
configure_file(cpack-staged.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/cpack-staged.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-project.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/cpack-staged.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; what it only opens at run time is named:
# Qt's window-system plugins, the soundfont (any General MIDI one will do) and the fonts the windows ask for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, timgm6mb-soundfont | sf2-soundfont-gm, fonts-liberation")
# Qt's own texts in Finnish: without them the game plays the same, with a few of Qt's words in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The game runs through XWayland in a Wayland session; Qt's Wayland plugin only where no X server answers.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")

include(CPack)
