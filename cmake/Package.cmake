# The Debian packages, built with `cpack -G DEB` in a build directory
# configured with -DCMAKE_INSTALL_PREFIX=/usr: "zelt-cli" (the converter, the
# example scheme file and its manual page; no Qt) and "zelt" (the window, its
# launcher, icon, metainfo and manual page), which depends on zelt-cli. They
# hold what `cmake --install` installs, under the same prefix.
set(CPACK_PACKAGE_NAME zelt)
set(CPACK_PACKAGE_VENDOR "The ZELT developers")
set(CPACK_PACKAGE_CONTACT "The ZELT developers <${ZELT_BUG_ADDRESS}>")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(ZELT_BUILD_GUI)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()
set(CPACK_DEBIAN_CLI_PACKAGE_NAME zelt-cli)
set(CPACK_DEBIAN_GUI_PACKAGE_NAME zelt)
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "zelt-cli (= ${PROJECT_VERSION})")

# The descriptions as the control file shows them: a summary line, then lines
# of at most 80 characters, paragraphs separated by an empty line.
set(about
  "ZELT converts text between Greek script and Greeklish (Greek written with"
  "Latin letters) in both directions, with built-in letter tables or with"
  "conversion schemes written in a plain text file. It can leave HTML tags"
  "untouched, and it keeps text in Windows-1253, UTF-8 and UTF-16 byte for byte.")
string(JOIN "\n" CPACK_DEBIAN_CLI_DESCRIPTION
  "converter between Greek script and Greeklish (command line)"
  ${about}
  ""
  "This package holds zelt-cli, the conversion on the command line for scripts,"
  "pipes and servers; it needs no display and no Qt.")
string(JOIN "\n" CPACK_DEBIAN_GUI_DESCRIPTION
  "converter between Greek script and Greeklish (window)"
  ${about}
  ""
  "This package holds the ZELT window (zelt), with an editor and a file"
  "browser.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
