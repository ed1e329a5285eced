# The Debian package: `cpack -G DEB` in a build tree makes ruvo_<version>_amd64.deb
# with the editor, ruvo-send, the desktop entry, the icons, the AppStream metadata and
# the manual pages. The libraries it needs are found by dpkg-shlibdeps.
if(NOT TARGET ruvo)
  return()
endif()

set(RUVO_VERSION 1.0.0)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

foreach(size 64 128 256)
  install(FILES ${packaging}/icons/ruvo_${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ruvo.png)
endforeach()
install(FILES ${packaging}/io.github.ruvo.ruvo.metainfo.xml DESTINATION share/metainfo)

# Manual pages go compressed, as Debian keeps them.
set(man_pages "")
foreach(page ruvo.1 ruvo-send.1)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND gzip -9nc ${packaging}/${page} > ${compressed}
                     DEPENDS ${packaging}/${page} VERBATIM)
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(ruvo_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION share/man/man1)

set(CPACK_PACKAGE_NAME ruvo)
set(CPACK_PACKAGE_VERSION ${RUVO_VERSION})
set(CPACK_PACKAGE_VENDOR "The ruvo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for Japanese text files in Shift-JIS")
set(CPACK_PACKAGE_DESCRIPTION
    "ruvo edits one plain-text file at a time, byte for byte, held and saved as Shift-JIS\n"
    "(code page 932): input-method typing, unlimited undo, find and replace, marks for\n"
    "tabs, line ends and full-width spaces, a tool bar, and external tools.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "The ruvo developers <ruvo@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/ruvo/ruvo)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Qt libraries (with the X11 platform plugin) come from the binaries and the font
# the editor draws with is named; Wayland and the display-less start are recommended.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, tigervnc-standalone-server, tigervnc-tools, xauth")
set(CPACK_GENERATOR DEB)
include(CPack)
