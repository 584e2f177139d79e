# What a Linux installation holds besides the programs and their data (installed by src/), and
# the Debian package that CPack makes of it (scripts/package). Every path is relative to the
# prefix: /usr in the package, any folder for `cmake --install --prefix`.
set(OSTREL_PACKAGE_NAME ostrel-disk-cleaner)
set(OSTREL_DOC_DIR share/doc/${OSTREL_PACKAGE_NAME})
find_program(OSTREL_GZIP gzip REQUIRED)

# ostrel_install_gzipped(<source> <destination folder>)
# Installs <source> compressed (gzip -9n: the same bytes on every build), as Debian wants manual
# pages and changelogs.
function(ostrel_install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_BINARY_DIR}/gzipped/${destination}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${OSTREL_GZIP} -9 -n -f ${copy}
    DEPENDS ${source}
    VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${destination}_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

install(FILES ${PROJECT_SOURCE_DIR}/share/metainfo/${OSTREL_APP_ID}.metainfo.xml
        DESTINATION share/metainfo)
foreach(page ostrel-clean.1 ostrel-disk-cleaner.1)
  ostrel_install_gzipped(${PROJECT_SOURCE_DIR}/share/man/${page} share/man/man1)
endforeach()
ostrel_install_gzipped(${PROJECT_SOURCE_DIR}/share/doc/changelog ${OSTREL_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/Langs/English.lic DESTINATION ${OSTREL_DOC_DIR}
        RENAME copyright)
# systemd user units: each file of share/systemd/user, off until the user enables it.
file(GLOB OSTREL_USER_UNITS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/share/systemd/user/*)
if(OSTREL_USER_UNITS)
  install(FILES ${OSTREL_USER_UNITS} DESTINATION lib/systemd/user)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${OSTREL_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${OSTREL_VERSION})
set(CPACK_PACKAGE_VENDOR ${OSTREL_COMPANY})
set(CPACK_PACKAGE_CONTACT "${OSTREL_COMPANY} <${OSTREL_MAIL_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "disk cleaner for temporary files, junk files, empty folders and broken shortcuts")
# One string: the lines of the extended description, at most 72 characters each.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Four tools around one fast file-search engine: Quick clear empties the"
  "temporary, cache and recent-documents folders; Full clear finds junk"
  "files (temporary, old, log, error, index, intermediate and backup files)"
  "by name masks on the chosen drives; the empty-folder search removes"
  "folders that hold nothing; the invalid-shortcut search finds desktop"
  "entries whose target is gone."
  ""
  "Nothing is deleted that was not listed first, and never a file in use,"
  "one of another user or one inside the system's own folders. The desktop"
  "program ostrel-disk-cleaner (Qt 6) and the command-line program"
  "ostrel-clean share the settings and the five languages.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${OSTREL_WEB_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: the desktop program shows no window without Qt's
# platform plugins, which libqt6gui6 only recommends.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # ostrel-disk-cleaner_<version>_<arch>.deb
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs without their debug information, whichever build they come from.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
