# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check (cmake/CheckLayers.cmake) on small scratch trees made here:
# allowed directions pass; each kind of wrong include fails and is named.
#   cmake -DCHECK=<CheckLayers.cmake> -DRULES=<Layers.cmake> -DSCRATCH=<folder> -P tst_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)

# layer_case(NAME EXPECT pass|fail FILES path "include" ... [MESSAGE text...] [RULES file])
# Writes each FILE (src/-relative) with one #include line per entry (a file
# may appear more than once; "-" for none), runs the check and compares.
function(layer_case name)
  cmake_parse_arguments(C "" "EXPECT;RULES" "FILES;MESSAGE" ${ARGN})
  string(MAKE_C_IDENTIFIER "${name}" id)
  set(root "${SCRATCH}/${id}/src")
  file(REMOVE_RECURSE "${SCRATCH}/${id}")
  list(LENGTH C_FILES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET C_FILES ${i} path)
    list(GET C_FILES ${j} header)
    if(header STREQUAL "-")
      file(APPEND "${root}/${path}" "int nothing_included;\n")
    else()
      file(APPEND "${root}/${path}" "// a line with what a CMake list cannot hold: [ ;\n#include \"${header}\"\n")
    endif()
  endforeach()
  set(rules "${RULES}")
  if(C_RULES)
    set(rules "${C_RULES}")
  endif()
  set(stamp "${SCRATCH}/${id}/checked.stamp")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -DRULES=${rules} -DSTAMP=${stamp} -P "${CHECK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  set(problems "")
  if(C_EXPECT STREQUAL "pass")
    if(NOT rc EQUAL 0)
      list(APPEND problems "the check failed")
    endif()
    if(NOT EXISTS "${stamp}")
      list(APPEND problems "no stamp written")
    endif()
  else()
    if(rc EQUAL 0)
      list(APPEND problems "the check passed")
    endif()
    if(EXISTS "${stamp}")
      list(APPEND problems "a stamp was written")
    endif()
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

layer_case("allowed directions pass" EXPECT pass FILES
  document/paths.h -
  platform/mididevice.h "document/paths.h"
  common/ui/icons.cpp "common/ui/icons.h"
  common/ui/icons.cpp "platform/ui/jpegloader.h"
  browser/ui/folderlist.cpp "browser/folderlisting.h"
  browser/ui/folderlist.cpp "common/ui/icons.h"
  browser/ui/folderlist.cpp "document/paths.h"
  browser/ui/folderlist.cpp "platform/ui/qtprompter.h"
  browser/ui/folderlist.cpp "QtWidgets/QListView"
  tools/ui/arrangedialog.cpp "common/ui/previewpanel.h"
  app/ui/appwindows.cpp "tools/ui/viewwindow.h"
  app/ui/appwindows.cpp "show/midiimport.h"
  app/datafolders.cpp "show/tracklibrary.h"
  platform/fluid/fluidmididevice.cpp "platform/mididevice.h"
  platform/fluid/fluidmididevice.cpp "fluidsynth/types.h"
  app/main.cpp "platform/fluid/fluidmididevice.h"
  app/main.cpp "app/ui/appwindows.h")

layer_case("upward include" EXPECT fail FILES
  browser/ui/icons.cpp "app/ui/appicons.h"
  MESSAGE "browser/ui/icons.cpp: includes \"app/ui/appicons.h\": browser may not use app")

layer_case("sideways include" EXPECT fail FILES
  tools/ui/arrangedialog.cpp "browser/ui/previewpanel.h"
  MESSAGE "tools/ui/arrangedialog.cpp: includes \"browser/ui/previewpanel.h\": tools may not use browser")

layer_case("the lowest area uses nothing" EXPECT fail FILES
  document/showdocument.cpp "platform/prompter.h"
  MESSAGE "document/showdocument.cpp: includes \"platform/prompter.h\": document may not use platform")

layer_case("widget-free code includes widgets of its own area" EXPECT fail FILES
  show/showplayer.cpp "show/ui/showwindow.h"
  MESSAGE "show/showplayer.cpp: includes \"show/ui/showwindow.h\": widget-free code may not include widgets")

layer_case("an adapter is for the program entry only" EXPECT fail FILES
  app/ui/appwindows.cpp "platform/fluid/fluidmididevice.h"
  MESSAGE "app/ui/appwindows.cpp: includes \"platform/fluid/fluidmididevice.h\": app may not use platform/fluid")

layer_case("an adapter includes a higher area" EXPECT fail FILES
  platform/fluid/fluidmididevice.cpp "show/midifile.h"
  MESSAGE "platform/fluid/fluidmididevice.cpp: includes \"show/midifile.h\": platform/fluid may not use show")

layer_case("an adapter includes widgets" EXPECT fail FILES
  platform/fluid/fluidmididevice.cpp "platform/ui/qtprompter.h"
  MESSAGE "platform/fluid/fluidmididevice.cpp: includes \"platform/ui/qtprompter.h\": widget-free code may not include widgets")

layer_case("a relative path" EXPECT fail FILES
  browser/ui/icons.cpp "../../app/ui/appicons.h"
  MESSAGE "browser/ui/icons.cpp: includes \"../../app/ui/appicons.h\": name headers from src/")

layer_case("a new area without a rule" EXPECT fail FILES
  newarea/ui/window.cpp -
  MESSAGE "newarea/ui/window.cpp: the area \"newarea\" has no rule")

layer_case("every wrong include is named" EXPECT fail FILES
  browser/ui/icons.cpp "app/ui/appicons.h"
  browser/ui/icons.cpp "common/ui/icons.h"
  tools/ui/arrangedialog.cpp "browser/ui/previewpanel.h"
  MESSAGE "Layer rules broken (2)" "browser/ui/icons.cpp" "tools/ui/arrangedialog.cpp")

# The rules themselves: an area may list only areas written before it.
file(WRITE "${SCRATCH}/loop-rules.cmake" "set(LUMETRA_LAYERS \"a: b\" \"b: a\")\nset(LUMETRA_PROGRAM_ENTRY main.cpp)\n")
layer_case("rules that form a loop" EXPECT fail RULES "${SCRATCH}/loop-rules.cmake" FILES
  a/x.cpp -
  MESSAGE "a uses b, which is not an area")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer check case(s) failed")
endif()
