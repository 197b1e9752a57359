# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project names its licence in its first lines:
#   cmake -DROOT=<source dir> -P cmake/CheckSpdx.cmake
# Fails naming each file without its SPDX line. Source files are those of the
# kinds below anywhere in the tree but build trees (build*/) and the version
# control's own folder: C++, CMake, shell, Python, the sanitizers'
# suppressions, and the hand-written resources (the user's guide, the desktop
# entry, the file type, the metainfo, the icons, the manual pages). The
# AppStream metainfo is under CC0-1.0, everything else under
# GPL-3.0-or-later. Files that a format gives no room for a comment (the
# Debian changelog and copyright), generated ones (the catalogues, which
# lupdate rewrites) and pictures are not sources in this sense.
set(licence "GPL-3.0-or-later")
set(kinds
    "*.cpp" "*.h" "CMakeLists.txt" "*.cmake" "*.sh" "*.py" "*.supp"
    "*.html" "*.desktop" "*.xml" "*.svg" "*.1.in")
# Files that are sources whatever their name.
set(named run.sh test.sh .ci/run)
# Files under a licence of their own.
set(other_licences "metainfo.xml$=CC0-1.0")

file(GLOB top RELATIVE "${ROOT}" "${ROOT}/*")
set(candidates ${named})
foreach(entry ${top})
  if(entry MATCHES "^build" OR entry STREQUAL ".git")
    continue()
  endif()
  if(IS_DIRECTORY "${ROOT}/${entry}")
    set(globs)
    foreach(kind ${kinds})
      list(APPEND globs "${ROOT}/${entry}/${kind}")
    endforeach()
    file(GLOB_RECURSE found RELATIVE "${ROOT}" ${globs})
    list(APPEND candidates ${found})
  else()
    foreach(kind ${kinds})
      string(REPLACE "." "\\." pattern "${kind}")
      string(REPLACE "*" ".*" pattern "${pattern}")
      if(entry MATCHES "^${pattern}$")
        list(APPEND candidates "${entry}")
        break()
      endif()
    endforeach()
  endif()
endforeach()
list(REMOVE_DUPLICATES candidates)
list(SORT candidates)

set(missing)
foreach(f ${candidates})
  if(NOT EXISTS "${ROOT}/${f}" OR IS_DIRECTORY "${ROOT}/${f}")
    continue()
  endif()
  set(wanted "${licence}")
  foreach(rule ${other_licences})
    string(REPLACE "=" ";" rule "${rule}")
    list(GET rule 0 pattern)
    list(GET rule 1 id)
    if(f MATCHES "${pattern}")
      set(wanted "${id}")
    endif()
  endforeach()
  set(tag "SPDX-License-Identifier: ${wanted}")
  file(READ "${ROOT}/${f}" head LIMIT 300)
  string(FIND "${head}" "${tag}" at)
  if(at EQUAL -1)
    list(APPEND missing "${f} (${tag})")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "These files do not name their licence in their first lines:\n  ${shown}")
endif()
