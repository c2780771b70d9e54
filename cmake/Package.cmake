# The Debian package, built with `cpack -G DEB` in a build directory
# configured with -DCMAKE_INSTALL_PREFIX=/usr. It holds what `cmake --install`
# installs, under the same prefix.
set(CPACK_PACKAGE_NAME zelt)
set(CPACK_PACKAGE_VENDOR "The ZELT developers")
set(CPACK_PACKAGE_CONTACT "The ZELT developers <developers@zelt.example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://zelt.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter between Greek script and Greeklish")
# The long description as the control file shows it: lines of at most 80
# characters, paragraphs separated by an empty line.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "ZELT converts text between Greek script and Greeklish (Greek written with"
  "Latin letters) in both directions, with built-in letter tables or with"
  "conversion schemes written in a plain text file. It can leave HTML tags"
  "untouched, and it keeps text in Windows-1253 and UTF-8 byte for byte."
  ""
  "The package holds the ZELT window (zelt), with an editor and a file"
  "browser, and zelt-cli, the same conversion on the command line for"
  "scripts and pipes.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
