# The Debian package, made by CPack from what `cmake --install` installs: `./build.sh deb`. Its
# dependencies are computed from the binaries by dpkg-shlibdeps.
set(VELTOR_MAINTAINER "VELTOR developers <veltor@example.org>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")

# The changelog and copyright file Debian expects beside the documentation.
string(TIMESTAMP VELTOR_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/changelog.in changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  COMMAND ${VELTOR_GZIP} -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/changelog
          > ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog)
add_custom_target(veltor_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for four-dimensional geometry on an emulated PC")
# The long description as Debian shows it: lines of at most 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "VELTOR shows a cross of nine hypercubes in four-dimensional space as a\n"
  "wireframe and turns it about the six planes of four-space, flat or in\n"
  "perspective, with a binocular pair, zoom and a long rotation movie.\n"
  "It runs on an emulated PC with a VGA, EGA, MCGA, CGA, Olivetti, Hercules or\n"
  "monochrome adapter, shown in a window, in the terminal as braille pictures\n"
  "(over ssh, say), or headless from a key script, and records what it shows as\n"
  "PNG pictures and animated GIFs.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELTOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
