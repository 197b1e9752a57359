# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it:
#   bin/lumetra, bin/lumetra-cjf
#   share/lumetra/               read-only data (user's guide, shipped tracks)
#   share/applications, share/metainfo, share/mime/packages, share/icons/hicolor
#   share/man/man1
# An installed copy finds share/lumetra from its executable (../share/lumetra).

install(TARGETS lumetra lumetra-cjf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Created even while empty: its presence tells an installed copy from a build tree.
install(DIRECTORY DESTINATION ${LUMETRA_INSTALL_DATADIR})

add_subdirectory(${CMAKE_SOURCE_DIR}/resources/desktop ${CMAKE_BINARY_DIR}/desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumetra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumetra")
set(CPACK_PACKAGE_CONTACT "Lumetra developers")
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
