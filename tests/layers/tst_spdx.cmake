# SPDX-License-Identifier: GPL-3.0-or-later
# The licence check (cmake/CheckSpdx.cmake) on small scratch trees made here:
# each kind of source file passes with its SPDX line and fails, named,
# without it; build trees and files that are no sources are left alone.
#   cmake -DCHECK=<CheckSpdx.cmake> -DSCRATCH=<folder> -P tst_spdx.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
set(gpl "SPDX-License-Identifier: GPL-3.0-or-later")

# spdx_case(NAME EXPECT pass|fail FILES path "first line" ... [MESSAGE text...])
# Writes each FILE (tree-relative) with its first line ("-" for a file that
# names no licence), runs the check on the tree and compares.
function(spdx_case name)
  cmake_parse_arguments(C "" "EXPECT" "FILES;MESSAGE" ${ARGN})
  string(MAKE_C_IDENTIFIER "${name}" id)
  set(root "${SCRATCH}/${id}")
  file(REMOVE_RECURSE "${root}")
  list(LENGTH C_FILES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET C_FILES ${i} path)
    list(GET C_FILES ${j} line)
    if(line STREQUAL "-")
      set(line "a file that names no licence")
    endif()
    file(WRITE "${root}/${path}" "${line}\nmore text\n")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -P "${CHECK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  set(problems "")
  if(C_EXPECT STREQUAL "pass" AND NOT rc EQUAL 0)
    list(APPEND problems "the check failed")
  elseif(C_EXPECT STREQUAL "fail" AND rc EQUAL 0)
    list(APPEND problems "the check passed")
  endif()
  foreach(text IN LISTS C_MESSAGE)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      list(APPEND problems "the output lacks: ${text}")
    endif()
  endforeach()
  if(problems)
    string(REPLACE ";" "\n    " problems "${problems}")
    message("FAIL ${name}\n    ${problems}\n  output:\n${out}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  else()
    message("PASS ${name}")
  endif()
endfunction()

spdx_case("every kind with its line passes" EXPECT pass FILES
  src/a.cpp "// ${gpl}"
  src/a.h "// ${gpl}"
  CMakeLists.txt "# ${gpl}"
  src/sub/CMakeLists.txt "# ${gpl}"
  cmake/Rules.cmake "# ${gpl}"
  tests/layers/tst_x.cmake "# ${gpl}"
  scripts/build.sh "# ${gpl}"
  fuzz/leaves.sh "# ${gpl}"
  fuzz/make_seeds.py "# ${gpl}"
  tests/tsan.supp "# ${gpl}"
  run.sh "# ${gpl}"
  .ci/run "# ${gpl}"
  "resources/THE GUIDE.html" "<!-- ${gpl} -->"
  resources/desktop/x.desktop "# ${gpl}"
  resources/desktop/x.mime.xml "<!-- ${gpl} -->"
  resources/desktop/x.svg "<!-- ${gpl} -->"
  resources/desktop/org.x.X.metainfo.xml "<!-- SPDX-License-Identifier: CC0-1.0 -->"
  resources/man/x.1.in ".\\\" ${gpl}")

spdx_case("build trees, pictures and data are no sources" EXPECT pass FILES
  build/src/a_autogen/moc_a.cpp -
  build-asan/x.sh -
  resources/desktop/screenshots/a.png -
  resources/debian/changelog.in -
  translations/lumetra_de.ts -
  README.md -)

spdx_case("a Python script" EXPECT fail FILES
  fuzz/make_seeds.py -
  MESSAGE "fuzz/make_seeds.py (${gpl})")

spdx_case("a shell script outside scripts/" EXPECT fail FILES
  fuzz/leaves.sh -
  MESSAGE "fuzz/leaves.sh")

spdx_case("a new folder's C++" EXPECT fail FILES
  plugins/p.cpp -
  MESSAGE "plugins/p.cpp")

spdx_case("a CMake file below tests" EXPECT fail FILES
  tests/layers/tst_x.cmake -
  MESSAGE "tests/layers/tst_x.cmake")

spdx_case("the sanitizers' suppressions" EXPECT fail FILES
  tests/tsan.supp -
  MESSAGE "tests/tsan.supp")

spdx_case("the user's guide" EXPECT fail FILES
  "resources/THE GUIDE.html" -
  MESSAGE "resources/THE GUIDE.html")

spdx_case("the desktop files" EXPECT fail FILES
  resources/desktop/x.desktop -
  resources/desktop/x.mime.xml -
  resources/desktop/x.svg -
  resources/man/x.1.in -
  MESSAGE "resources/desktop/x.desktop" "resources/desktop/x.mime.xml" "resources/desktop/x.svg"
          "resources/man/x.1.in")

spdx_case("the metainfo names its own licence" EXPECT fail FILES
  resources/desktop/org.x.X.metainfo.xml "<!-- ${gpl} -->"
  MESSAGE "resources/desktop/org.x.X.metainfo.xml (SPDX-License-Identifier: CC0-1.0)")

spdx_case("the named scripts" EXPECT fail FILES
  test.sh -
  .ci/run -
  MESSAGE "test.sh" ".ci/run")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} licence check case(s) failed")
endif()
