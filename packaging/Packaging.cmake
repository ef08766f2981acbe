# Packaging.cmake: Kolvanta's installed files besides the programs and the
# desktop entry, and its Debian package.
#
# Installs, under the prefix (/usr in the package):
#   share/icons/hicolor/scalable/apps/kolvanta.svg    the icon, drawn by hand
#   share/icons/hicolor/NxN/apps/kolvanta.png         made from it, N = 48, 128, 256
#   share/man/man1/kolvanta.1.gz, kolvanta-fs.1.gz     the manual pages
#   share/metainfo/org.example.kolvanta.metainfo.xml  AppStream metadata
#   share/doc/kolvanta/copyright, changelog.gz        licence terms and history
#
# The version is the project's (project(... VERSION) in CMakeLists.txt); the
# newest entry of packaging/changelog must name it, and its date is the
# release date in the manual pages and the metadata. The PNG icons need
# rsvg-convert (Debian: librsvg2-bin); without it only the SVG is installed.
#
# The package itself: scripts/package.sh builds in build-package/ and runs
# `cpack -G DEB` there, which installs into a staging tree, strips the
# programs, computes Depends with dpkg-shlibdeps and writes
# kolvanta_<version>_<arch>.deb.

# A Windows build (scripts/windows.sh) is packed in its own way; none of
# this applies there.
if(WIN32)
  return()
endif()

include(GNUInstallDirs)

set(kolvanta_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(kolvanta_generated_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${kolvanta_generated_dir})

# Directories made by the installation get the usual 0755, whatever the
# umask of whoever builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# --- Version and release date from the changelog ---------------------------------
# First line: "kolvanta (1.0.0) unstable; urgency=medium"; the first trailer
# line " -- Name <address>  Wed, 16 Dec 2026 12:00:00 +0000" dates that entry.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${kolvanta_packaging_dir}/changelog)
file(STRINGS ${kolvanta_packaging_dir}/changelog kolvanta_changelog_head LIMIT_COUNT 1)
if(NOT kolvanta_changelog_head MATCHES "^kolvanta \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the first line is not an entry of kolvanta")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog: the newest entry is version ${CMAKE_MATCH_1}, "
                      "the project is ${PROJECT_VERSION}: add an entry for the new version")
endif()
file(STRINGS ${kolvanta_packaging_dir}/changelog kolvanta_changelog_trailer
     REGEX "^ -- .*>  [A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ " LIMIT_COUNT 1)
if(NOT kolvanta_changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry has no dated trailer line")
endif()
set(kolvanta_day ${CMAKE_MATCH_1})
set(kolvanta_year ${CMAKE_MATCH_3})
set(kolvanta_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND kolvanta_months ${CMAKE_MATCH_2} kolvanta_month)
if(kolvanta_month EQUAL -1)
  message(FATAL_ERROR "packaging/changelog: no month ${CMAKE_MATCH_2} in the newest entry's date")
endif()
math(EXPR kolvanta_month "${kolvanta_month} + 1")
if(kolvanta_month LESS 10)
  set(kolvanta_month 0${kolvanta_month})
endif()
if(kolvanta_day LESS 10)
  set(kolvanta_day 0${kolvanta_day})
endif()
set(KOLVANTA_RELEASE_DATE ${kolvanta_year}-${kolvanta_month}-${kolvanta_day})

# --- Generated files ------------------------------------------------------------
# gzip -n leaves out the name and time stamp, so the files depend on their
# contents only.
find_program(KOLVANTA_GZIP gzip REQUIRED)
find_program(KOLVANTA_RSVG_CONVERT rsvg-convert)

set(kolvanta_generated)
foreach(page kolvanta.1 kolvanta-fs.1)
  configure_file(${kolvanta_packaging_dir}/${page}.in ${kolvanta_generated_dir}/${page} @ONLY)
  add_custom_command(OUTPUT ${kolvanta_generated_dir}/${page}.gz
                     COMMAND ${KOLVANTA_GZIP} -9nkf ${page}
                     DEPENDS ${kolvanta_generated_dir}/${page}
                     WORKING_DIRECTORY ${kolvanta_generated_dir} VERBATIM)
  list(APPEND kolvanta_generated ${kolvanta_generated_dir}/${page}.gz)
endforeach()

add_custom_command(OUTPUT ${kolvanta_generated_dir}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${kolvanta_packaging_dir}/changelog changelog
                   COMMAND ${KOLVANTA_GZIP} -9nf changelog
                   DEPENDS ${kolvanta_packaging_dir}/changelog
                   WORKING_DIRECTORY ${kolvanta_generated_dir} VERBATIM)
list(APPEND kolvanta_generated ${kolvanta_generated_dir}/changelog.gz)

set(kolvanta_metainfo ${kolvanta_generated_dir}/org.example.kolvanta.metainfo.xml)
configure_file(${kolvanta_packaging_dir}/org.example.kolvanta.metainfo.xml.in
               ${kolvanta_metainfo} @ONLY)

set(kolvanta_icon_sizes 48 128 256)
if(KOLVANTA_RSVG_CONVERT)
  foreach(size ${kolvanta_icon_sizes})
    add_custom_command(OUTPUT ${kolvanta_generated_dir}/kolvanta-${size}.png
                       COMMAND ${KOLVANTA_RSVG_CONVERT} --width ${size} --height ${size}
                               --output kolvanta-${size}.png ${kolvanta_packaging_dir}/kolvanta.svg
                       DEPENDS ${kolvanta_packaging_dir}/kolvanta.svg
                       WORKING_DIRECTORY ${kolvanta_generated_dir} VERBATIM)
    list(APPEND kolvanta_generated ${kolvanta_generated_dir}/kolvanta-${size}.png)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: only the SVG icon is installed, no PNG icons")
endif()

add_custom_target(kolvanta-data ALL DEPENDS ${kolvanta_generated})

# --- Installation ----------------------------------------------------------------
set(kolvanta_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${kolvanta_packaging_dir}/kolvanta.svg DESTINATION ${kolvanta_icons}/scalable/apps)
if(KOLVANTA_RSVG_CONVERT)
  foreach(size ${kolvanta_icon_sizes})
    install(FILES ${kolvanta_generated_dir}/kolvanta-${size}.png
            DESTINATION ${kolvanta_icons}/${size}x${size}/apps RENAME kolvanta.png)
  endforeach()
endif()
install(FILES ${kolvanta_generated_dir}/kolvanta.1.gz ${kolvanta_generated_dir}/kolvanta-fs.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kolvanta_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${kolvanta_packaging_dir}/copyright ${kolvanta_generated_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kolvanta)

# --- The Debian package ------------------------------------------------------------
# The version is a native one (no Debian revision): the package is made here,
# from these sources, so its history is packaging/changelog, installed as
# changelog.gz.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolvanta)
set(CPACK_PACKAGE_VENDOR "Kolvanta developers")
set(CPACK_PACKAGE_CONTACT "Kolvanta developers <kolvanta@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive lesson on a segment meeting a triangle in 3-D")
set(CPACK_PACKAGE_DESCRIPTION
    "Kolvanta is a small interactive program for teaching 3-D geometry. It
holds one triangle and one segment in space and, in every frame, decides
whether and how the segment meets the triangle: not at all, in one point,
or along a piece of the segment. The answer shows in the window, by the
triangle's colours, and in the terminal, where the program prints the
intersection in every frame, in Serbian.

Pick a corner of the triangle or an end of the segment with the mouse, move
it a tenth of a unit at a time with the keyboard, turn the picture with the
arrow keys, or run the demonstration that moves the segment through the
typical cases.

The package holds two programs: kolvanta, in a window of 800x600 pixels,
and kolvanta-fs, full screen at 1024x768. Both need an X display with
OpenGL.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
include(CPack)
