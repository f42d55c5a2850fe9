# What `cmake --install` puts where, in the GNU layout: the binary, the window module in the
# program's private library folder, the manual page, the desktop entry and its icons, the bash
# completion and the README.
include(GNUInstallDirs)

# The module is the program's own, in a folder of its own under the library folder; on a multiarch
# system under the architecture's, as GNUInstallDirs has it for /usr, so that ldconfig never has a
# reason to look at it.
if(CMAKE_INSTALL_LIBDIR STREQUAL "lib" AND CMAKE_LIBRARY_ARCHITECTURE)
  set(VELTOR_MODULE_INSTALL_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/veltor)
else()
  set(VELTOR_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/veltor)
endif()
# The binary finds the module from its own place, so the installed tree can be moved as a whole.
file(RELATIVE_PATH moduleFromBinary ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${VELTOR_MODULE_INSTALL_DIR})
target_compile_definitions(veltor_window_loader PRIVATE VELTOR_WINDOW_MODULE_DIR="${moduleFromBinary}")

install(TARGETS veltor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET veltor_window)
  install(TARGETS veltor_window LIBRARY DESTINATION ${VELTOR_MODULE_INSTALL_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

# The manual page, from its scdoc source, compressed as Debian installs manual pages.
find_program(VELTOR_SCDOC scdoc REQUIRED DOC "scdoc, from Debian's scdoc package")
find_program(VELTOR_GZIP gzip REQUIRED)
set(VELTOR_MANUAL ${CMAKE_CURRENT_BINARY_DIR}/veltor.1)
# Its lists of keys and gestures come from the table of the keys' meanings.
include(${PROJECT_SOURCE_DIR}/cmake/key_meanings.cmake)
set(keyMeanings ${PROJECT_SOURCE_DIR}/src/choices/key_meanings.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${keyMeanings})
veltor_key_meanings_for_manual(${keyMeanings} VELTOR_MANUAL_PROGRAM_KEYS
  VELTOR_MANUAL_FRONT_END_KEYS VELTOR_MANUAL_GESTURES)
configure_file(packaging/veltor.1.scd veltor.1.scd @ONLY)
add_custom_command(OUTPUT ${VELTOR_MANUAL} ${VELTOR_MANUAL}.gz
  COMMAND ${VELTOR_SCDOC} < ${VELTOR_MANUAL}.scd > ${VELTOR_MANUAL}
  COMMAND ${VELTOR_GZIP} -9 -n -c ${VELTOR_MANUAL} > ${VELTOR_MANUAL}.gz
  DEPENDS ${VELTOR_MANUAL}.scd
  COMMENT "Making the manual page veltor(1)")
add_custom_target(veltor_manual ALL DEPENDS ${VELTOR_MANUAL} ${VELTOR_MANUAL}.gz)
install(FILES ${VELTOR_MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES packaging/veltor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY packaging/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES packaging/veltor.bash RENAME veltor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
