# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it:
#   bin/lumetra, bin/lumetra-cjf
#   share/lumetra/               read-only data (user's guide, shipped tracks)
#   share/applications, share/metainfo, share/mime/packages, share/icons/hicolor
#   share/man/man1
#   share/doc/lumetra            copyright, changelog.Debian.gz
# An installed copy finds share/lumetra from its executable (../share/lumetra).

install(TARGETS lumetra lumetra-cjf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed binaries carry no .comment (the compilers' version strings, of
# no use to anyone running them) and no .note section, as a distribution's
# packages do (dh_strip): the package's strip (CPACK_STRIP_FILES,
# `cmake --install --strip`) keeps them. The video module (src/CMakeLists.txt)
# is installed before this runs.
if(CMAKE_OBJCOPY)
  set(installed_binaries
      "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:lumetra>"
      "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:lumetra-cjf>"
      "${CMAKE_INSTALL_LIBDIR}/lumetra/modules/$<TARGET_FILE_NAME:lumetra-video>")
  install(CODE "
    foreach(binary ${installed_binaries})
      set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note \"\${path}\"
                      RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR \"objcopy could not remove the .comment and .note sections of \${path}\")
      endif()
    endforeach()")
endif()
# Created even while empty: its presence tells an installed copy from a build tree.
install(DIRECTORY DESTINATION ${LUMETRA_INSTALL_DATADIR})

add_subdirectory(${CMAKE_SOURCE_DIR}/resources/desktop ${CMAKE_BINARY_DIR}/desktop)

# The package's maintainer (a project address, not a person's) and home page;
# a distribution that builds its own package sets its own.
set(LUMETRA_MAINTAINER "Lumetra Developers <developers@lumetra.example.org>" CACHE STRING
    "Maintainer named by the Debian package and its changelog")
set(LUMETRA_HOMEPAGE "https://lumetra.example.org/" CACHE STRING "The project's home page")
# The date of this version's release (also in the AppStream metainfo).
set(LUMETRA_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 12:00:00 +0000")

# /usr/share/doc/lumetra: the licence in Debian's machine-readable copyright
# format and the package's changelog, compressed as the policy asks (gzip -n:
# the same source gives the same file).
set(doc_dir ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/copyright ${doc_dir}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog.in ${doc_dir}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${doc_dir}/changelog.Debian.gz
  COMMAND gzip -9 -n -c changelog.Debian > changelog.Debian.gz
  DEPENDS ${doc_dir}/changelog.Debian
  WORKING_DIRECTORY ${doc_dir}
  VERBATIM)
add_custom_target(lumetra_package_doc ALL DEPENDS ${doc_dir}/changelog.Debian.gz)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumetra)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumetra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumetra")
set(CPACK_PACKAGE_CONTACT "${LUMETRA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMETRA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMETRA_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make and play slide shows of JPEG photos")
set(CPACK_PACKAGE_DESCRIPTION [[Lumetra turns a folder of photos into a slide show: tick the JPEG
images, caption and reorder the slides, pick MIDI music and play the
show in a window of its own. A show is saved as one .cjf file with
its pictures and music. lumetra-cjf lists, creates and unpacks such
files from the command line.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the programs link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The show music plays through the General MIDI SoundFont; Wayland desktops
# get native windows with Qt's Wayland plug-in (XWayland otherwise).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fluid-soundfont-gm, qt6-wayland")
include(CPack)
