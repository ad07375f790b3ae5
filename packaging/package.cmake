# make deb: a Debian package of both programs, their manual pages, bash
# completion, the README, the licence and the boot-time loading of ppdev.

# The release date (YYYY-MM-DD) as the changelog writes it (RFC 2822), at noon UTC.
function(kelvaro_changelog_date date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "KELVARO_RELEASE_DATE ${date} is not YYYY-MM-DD")
  endif()
  set(year_text ${CMAKE_MATCH_1})
  set(day_text ${CMAKE_MATCH_3})
  math(EXPR month "${CMAKE_MATCH_2} - 1")
  math(EXPR day "${day_text}")
  # Sakamoto's rule for the day of the week, 0 for Sunday.
  set(month_shifts 0 3 2 5 0 3 5 1 4 6 2 4)
  list(GET month_shifts ${month} shift)
  math(EXPR year "${year_text}")
  if(month LESS 2)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${shift} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${month} month_name)
  set(${out} "${weekday_name}, ${day_text} ${month_name} ${year_text} 12:00:00 +0000" PARENT_SCOPE)
endfunction()
kelvaro_changelog_date(${KELVARO_RELEASE_DATE} KELVARO_CHANGELOG_DATE)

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
