# What an installed tree holds besides the programs and the installation files (each
# subsystem installs its own): the desktop entry, the icons, the manual pages and the
# package's documents; and the Debian package made from that tree by CPack
# (scripts/package.sh).

set(gradix_packaging ${PROJECT_SOURCE_DIR}/data/packaging)
set(gradix_packaging_out ${CMAKE_BINARY_DIR}/packaging)

# The desktop menu: the entry and the program's icon in the hicolor theme.
install(FILES ${gradix_packaging}/gradix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
add_custom_command(
  OUTPUT ${gradix_packaging_out}/icons/48x48/apps/gradix.png
  COMMAND gradix_icons ${gradix_packaging_out}/icons
  DEPENDS gradix_icons
  COMMENT "Program icons for the desktop" VERBATIM)
add_custom_target(gradix_icon_files ALL DEPENDS ${gradix_packaging_out}/icons/48x48/apps/gradix.png)
install(DIRECTORY ${gradix_packaging_out}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Manual pages, compressed as Debian keeps them: gradix's is written by hand, gradix-cli's
# is made from its --help and --version texts.
find_program(GRADIX_GZIP gzip REQUIRED)
find_program(GRADIX_HELP2MAN help2man)
set(gradix_man_pages ${gradix_packaging_out}/gradix.1.gz)
add_custom_command(
  OUTPUT ${gradix_packaging_out}/gradix.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${gradix_packaging}/gradix.1 ${gradix_packaging_out}/gradix.1
  COMMAND ${GRADIX_GZIP} -9nf ${gradix_packaging_out}/gradix.1
  DEPENDS ${gradix_packaging}/gradix.1
  COMMENT "Manual page gradix.1" VERBATIM)
if(GRADIX_HELP2MAN)
  add_custom_command(
    OUTPUT ${gradix_packaging_out}/gradix-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${GRADIX_HELP2MAN} --no-info --section=1
            "--name=журналы выпускников и печать документов без окон"
            --output=${gradix_packaging_out}/gradix-cli.1 $<TARGET_FILE:gradix-cli>
    COMMAND ${GRADIX_GZIP} -9nf ${gradix_packaging_out}/gradix-cli.1
    DEPENDS gradix-cli
    COMMENT "Manual page gradix-cli.1 from its help text" VERBATIM)
  list(APPEND gradix_man_pages ${gradix_packaging_out}/gradix-cli.1.gz)
else()
  message(STATUS "help2man not found: no manual page for gradix-cli (scripts/setup.sh installs it)")
endif()
add_custom_target(gradix_man_pages ALL DEPENDS ${gradix_man_pages})
install(FILES ${gradix_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's documents: the copyright and a changelog naming the commit it was built from.
execute_process(
  COMMAND git log -1 --format=%H%n%aD
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  OUTPUT_VARIABLE gradix_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
string(REPLACE "\n" ";" gradix_commit "${gradix_commit}")
list(LENGTH gradix_commit gradix_commit_fields)
if(gradix_commit_fields EQUAL 2)
  list(GET gradix_commit 0 gradix_commit_hash)
  list(GET gradix_commit 1 gradix_commit_date)
else()
  set(gradix_commit_hash "an unknown commit")
  string(TIMESTAMP gradix_commit_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
set(GRADIX_MAINTAINER "Tarvenik <packages@tarvenik.example>" CACHE STRING "Maintainer of the Debian package")
file(CONFIGURE OUTPUT ${gradix_packaging_out}/changelog CONTENT
"gradix (@GRADIX_VERSION@) unstable; urgency=medium

  * Built from commit @gradix_commit_hash@.

 -- @GRADIX_MAINTAINER@  @gradix_commit_date@
" @ONLY)
add_custom_command(
  OUTPUT ${gradix_packaging_out}/changelog.gz
  COMMAND ${GRADIX_GZIP} -9nkf ${gradix_packaging_out}/changelog
  DEPENDS ${gradix_packaging_out}/changelog
  COMMENT "Package changelog" VERBATIM)
add_custom_target(gradix_package_docs ALL DEPENDS ${gradix_packaging_out}/changelog.gz)
install(FILES ${gradix_packaging}/copyright ${gradix_packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gradix)

# The Debian package: build/gradix_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gradix)
set(CPACK_PACKAGE_VERSION ${GRADIX_VERSION})
set(CPACK_PACKAGE_VENDOR Tarvenik)
set(CPACK_PACKAGE_CONTACT ${GRADIX_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "journals of graduates and printing of education documents")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "journals of graduates and printing of education documents
 Gradix is a desktop program for the records office of a Russian college. For
 each graduating group it keeps a journal of graduate cards, fills the cards by
 hand, from speciality templates or by import (CSV, Excel, exchange files), and
 prints diplomas, their supplements, the register book and the list of
 graduates onto pre-printed blank forms through layouts tuned to the blanks.
 .
 gradix-cli runs the same jobs from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GRADIX_MAINTAINER})
# The libraries the programs link come from dpkg-shlibdeps; what Qt loads at run time is
# named here: the platform plugins (the windows, and offscreen for gradix-cli), the SQLite
# driver of the help engine, and the fonts the layouts are measured in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, fonts-liberation2")
# Opening the manual (a PDF) in the desktop's viewer, and the toolbar's icons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, adwaita-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
