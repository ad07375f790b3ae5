# make deb: a Debian package of both programs, their manual pages, bash
# completion, the README, the licence and the boot-time loading of ppdev.
set(KELVARO_RELEASE_DATE "Thu, 24 Dec 2026 12:00:00 +0000")
# The .invalid address stands until the project has a mailbox of its own.
set(KELVARO_MAINTAINER "kelvaro developers <kelvaro@kelvaro.invalid>" CACHE STRING "the package's Maintainer")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELVARO_MAINTAINER})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/ppdev.conf DESTINATION lib/modules-load.d RENAME kelvaro.conf
        COMPONENT package)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kelvaro)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(package-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
              ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${doc_dir} COMPONENT package)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "driver for an EPROM programmer card on a PC printer port")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "kelvaro reads the cells of an EPROM into a binary image or a file of hex\n"
       "records (Intel, Elektor, Motorola, MOS Technology, Tektronix) and burns\n"
       "such a file into the EPROM, verifying every cell. The programmer card\n"
       "sits in an interface box on a printer port, reached through ppdev.\n"
       "kelvaro-sim runs the same program on a simulated workbench.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "srecord, sigrok-cli")
include(CPack)
