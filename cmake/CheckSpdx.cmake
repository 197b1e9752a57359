# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project names its licence in its first lines:
#   cmake -DROOT=<source dir> -P cmake/CheckSpdx.cmake
# Fails naming each C++, CMake or shell file without the SPDX line.
set(tag "SPDX-License-Identifier: GPL-3.0-or-later")
file(GLOB_RECURSE candidates RELATIVE "${ROOT}"
     "${ROOT}/src/*.cpp" "${ROOT}/src/*.h" "${ROOT}/tests/*.cpp" "${ROOT}/tests/*.h"
     "${ROOT}/tools/*.cpp" "${ROOT}/tools/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/fuzz/*.cpp"
     "${ROOT}/resources/*.cpp" "${ROOT}/translations/*.cpp"
     "${ROOT}/*CMakeLists.txt" "${ROOT}/cmake/*.cmake" "${ROOT}/scripts/*.sh")
list(APPEND candidates run.sh test.sh)
set(missing)
foreach(f ${candidates})
  if(f MATCHES "^build" OR NOT EXISTS "${ROOT}/${f}")
    continue()
  endif()
  file(READ "${ROOT}/${f}" head LIMIT 200)
  string(FIND "${head}" "${tag}" at)
  if(at EQUAL -1)
    list(APPEND missing "${f}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "These files do not name their licence (${tag}) in their first lines:\n  ${shown}")
endif()
