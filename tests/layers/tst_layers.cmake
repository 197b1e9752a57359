# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check (cmake/CheckLayers.cmake) on small scratch trees made here,
# read by the compiler the build uses, with the flags of a compile_commands.json
# written for each tree: allowed directions pass; each kind of wrong include
# fails and is named, however it is spelt.
#   cmake -DCHECK=<CheckLayers.cmake> -DRULES=<Layers.cmake> -DSCRATCH=<folder>
#         -DCXX=<C++ compiler> -DQT_INCLUDES=<Qt's include folders, |-separated> -P tst_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
string(REPLACE "|" ";" qt_includes "${QT_INCLUDES}")

# layer_case(NAME EXPECT pass|fail [FILES path "include" ...] [TEXT path "text" ...]
#            [HEADERS path...] [LINKS link header ...] [DEFINES -Dx...] [MESSAGE text...]
#            [RULES file])
# Writes each FILE (relative to src/; "../tools/x" is beside it) with one
# #include "..." line per entry (a file may appear more than once; "-" for
# none) and each TEXT file with its text as given; every header named by a
# FILES include, and each of HEADERS, is made (empty) where it is missing;
# each LINK is made a symbolic link to its header.
# Each .cpp gets a compile command (with DEFINES) in the tree's
# compile_commands.json. Then runs the check and compares.
function(layer_case name)
  cmake_parse_arguments(C "" "EXPECT;RULES" "FILES;TEXT;HEADERS;LINKS;DEFINES;MESSAGE" ${ARGN})
  string(MAKE_C_IDENTIFIER "${name}" id)
  set(tree "${SCRATCH}/${id}")
  set(root "${tree}/src")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${root}")
  set(written "")
  set(headers "")
  foreach(list IN ITEMS FILES TEXT)
    set(items "${C_${list}}")
    list(LENGTH items count)
    if(count EQUAL 0)
      continue()
    endif()
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET items ${i} path)
      list(GET items ${j} header)
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${root}" NORMALIZE OUTPUT_VARIABLE file)
      list(APPEND written "${file}")
      if(list STREQUAL "TEXT")
        file(APPEND "${file}" "${header}\n")
      elseif(header STREQUAL "-")
        file(APPEND "${file}" "int nothing_included;\n")
      else()
        file(APPEND "${file}" "// a line with what a CMake list cannot hold: [ ;\n#include \"${header}\"\n")
        if(NOT header MATCHES "^(Qt|fluidsynth/)")
          # Beside the file for a relative path, else from src/.
          if(header MATCHES "^\\.")
            get_filename_component(base "${file}" DIRECTORY)
          else()
            set(base "${root}")
          endif()
          cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE made)
          list(APPEND headers "${made}")
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(header IN LISTS C_HEADERS)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${root}" NORMALIZE OUTPUT_VARIABLE made)
    list(APPEND headers "${made}")
  endforeach()
  foreach(made IN LISTS headers)
    if(NOT EXISTS "${made}")
      file(WRITE "${made}" "")
    endif()
  endforeach()
  # LINKS: pairs of a link and the header it points to (both relative to src/).
  list(LENGTH C_LINKS count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET C_LINKS ${i} link)
      list(GET C_LINKS ${j} target)
      get_filename_component(dir "${root}/${link}" DIRECTORY)
      file(MAKE_DIRECTORY "${dir}")
      file(CREATE_LINK "${root}/${target}" "${root}/${link}" SYMBOLIC)
    endforeach()
  endif()
  # The compile commands, as CMake writes them.
  set(includes "-I${root}")
  foreach(dir IN LISTS qt_includes)
    string(APPEND includes " -isystem ${dir}")
  endforeach()
  # Quoted for the shell, then for JSON.
  string(REPLACE ";" " " defines "${C_DEFINES}")
  string(REPLACE "\"" "\\\"" defines "${defines}")
  string(REPLACE "\\" "\\\\" defines "${defines}")
  string(REPLACE "\"" "\\\"" defines "${defines}")
  set(json "[")
  set(sep "")
  list(REMOVE_DUPLICATES written)
  foreach(file IN LISTS written)
    if(file MATCHES "\\.cpp$")
      string(APPEND json "${sep}\n{\n  \"directory\": \"${tree}\",\n  \"command\": \"${CXX} ${defines} ${includes} -std=c++20 -fPIC -o x.o -c ${file}\",\n  \"file\": \"${file}\"\n}")
      set(sep ",")
    endif()
  endforeach()
  file(WRITE "${tree}/compile_commands.json" "${json}\n]\n")
  set(rules "${RULES}")
  if(C_RULES)
    set(rules "${C_RULES}")
  endif()
  set(stamp "${tree}/checked.stamp")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -DCOMMANDS=${tree}/compile_commands.json
                          -DRULES=${rules} -DSTAMP=${stamp} -P "${CHECK}"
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

layer_case("allowed headers pass however they are spelt" EXPECT pass
  TEXT show/showplayer.cpp "/**/#include \"document/paths.h\"\n#define LAYER_HEADER \"platform/prompter.h\"\n#include LAYER_HEADER\n#include \"../document/trim.h\"\n#include \"showorder.h\"\n#include <QtCore/QString>"
  TEXT show/ui/showwindow.cpp "#include \"../showorder.h\"\n#include <QtGui/QImage>\n#include <QtWidgets/QWidget>"
  HEADERS document/paths.h platform/prompter.h document/trim.h show/showorder.h)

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

layer_case("a relative path is the header it reaches" EXPECT fail FILES
  browser/ui/icons.cpp "../../app/ui/appicons.h"
  MESSAGE "browser/ui/icons.cpp: includes \"app/ui/appicons.h\": browser may not use app")

# However an #include is spelt, the check sees the header the compiler read.
layer_case("a comment before the #" EXPECT fail
  TEXT document/showdocument.cpp "/**/#include \"show/showplayer.h\""
  HEADERS show/showplayer.h
  MESSAGE "document/showdocument.cpp: includes \"show/showplayer.h\": document may not use show")

layer_case("an include through a macro" EXPECT fail
  TEXT document/showdocument.cpp "#define LAYER_HEADER \"show/showplayer.h\"\n#include LAYER_HEADER"
  HEADERS show/showplayer.h
  MESSAGE "document/showdocument.cpp: includes \"show/showplayer.h\": document may not use show")

layer_case("an include through a macro of the compile command" EXPECT fail
  TEXT platform/volumes.cpp "#include LAYER_HEADER"
  DEFINES "-DLAYER_HEADER=\"platform/ui/qtprompter.h\""
  HEADERS platform/ui/qtprompter.h
  MESSAGE "platform/volumes.cpp: includes \"platform/ui/qtprompter.h\": widget-free code may not include widgets")

layer_case("a header no file compiles is read with the flags beside it" EXPECT fail
  TEXT show/showplayer.cpp "int nothing_included;"
  TEXT show/showkeys.h "#include LAYER_HEADER"
  DEFINES "-DLAYER_HEADER=\"show/ui/showwindow.h\""
  HEADERS show/ui/showwindow.h
  MESSAGE "show/showkeys.h: includes \"show/ui/showwindow.h\": widget-free code may not include widgets")

layer_case("a line continued with a backslash" EXPECT fail
  TEXT browser/ui/folderlist.cpp "#inc\\\nlude \\\n  \"tools/ui/viewwindow.h\""
  HEADERS tools/ui/viewwindow.h
  MESSAGE "browser/ui/folderlist.cpp: includes \"tools/ui/viewwindow.h\": browser may not use tools")

layer_case("a path through another area" EXPECT fail
  TEXT tools/ui/arrangedialog.cpp "#include \"document/../browser/ui/previewpanel.h\""
  HEADERS document/paths.h browser/ui/previewpanel.h
  MESSAGE "tools/ui/arrangedialog.cpp: includes \"browser/ui/previewpanel.h\": tools may not use browser")

layer_case("a path relative to the including file" EXPECT fail
  TEXT show/showmedia.cpp "#include \"ui/showmpris.h\""
  HEADERS show/ui/showmpris.h
  MESSAGE "show/showmedia.cpp: includes \"show/ui/showmpris.h\": widget-free code may not include widgets")

layer_case("a link to another area's header" EXPECT fail
  TEXT document/showdocument.cpp "#include \"document/shown.h\""
  HEADERS show/showplayer.h
  LINKS document/shown.h show/showplayer.h
  MESSAGE "document/showdocument.cpp: includes \"show/showplayer.h\": document may not use show")

layer_case("an .inc file" EXPECT fail FILES
  show/showplayer.cpp "show/showtables.inc"
  show/showtables.inc "show/ui/showwindow.h"
  MESSAGE "show/showtables.inc: includes \"show/ui/showwindow.h\": widget-free code may not include widgets")

layer_case("a file of any other name that is included" EXPECT fail FILES
  show/showplayer.cpp "show/showtables.txt"
  show/showtables.txt "app/ui/mainwindow.h"
  MESSAGE "show/showtables.txt: includes \"app/ui/mainwindow.h\": show may not use app")

layer_case("QtWidgets in widget-free code" EXPECT fail
  TEXT show/showplayer.cpp "#include <QtWidgets/QWidget>"
  MESSAGE "show/showplayer.cpp: includes \"" "QtWidgets/QWidget\": widget-free code may not reach QtWidgets (it may reach: QtCore)")

layer_case("QtGui in widget-free code" EXPECT fail
  TEXT export/videoplan.cpp "#include <QtGui/QImage>"
  MESSAGE "export/videoplan.cpp: includes \"" "QtGui/QImage\": widget-free code may not reach QtGui (it may reach: QtCore)")

layer_case("QtGui in an adapter" EXPECT fail
  TEXT platform/ffmpeg/ffmpegencoder.cpp "#include <QtGui/QImage>"
  MESSAGE "platform/ffmpeg/ffmpegencoder.cpp: includes \"" "QtGui/QImage\": widget-free code may not reach QtGui")

# tools/ and bench/ have rules of their own.
layer_case("tools and bench within their rules pass" EXPECT pass
  TEXT ../tools/lumetra-tunes/main.cpp "#include \"platform/midifile.h\"\n#include \"tunes.h\"\n#include <QtCore/QString>"
  TEXT ../tools/lumetra-cjf/exportcommand.cpp "#include \"export/ui/videoexporter.h\"\n#include \"platform/ffmpeg/ffmpegencoder.h\"\n#include <QtGui/QGuiApplication>"
  TEXT ../bench/bench_show.cpp "#include \"app/ui/appwindows.h\"\n#include \"platform/fluid/fluidengine.h\"\n#include \"../tools/lumetra-tunes/tunes.h\"\n#include <QtWidgets/QWidget>"
  HEADERS platform/midifile.h ../tools/lumetra-tunes/tunes.h export/ui/videoexporter.h platform/ffmpeg/ffmpegencoder.h
          app/ui/appwindows.h platform/fluid/fluidengine.h)

layer_case("a tool includes widgets" EXPECT fail
  TEXT ../tools/lumetra-tunes/main.cpp "#include \"show/ui/showwindow.h\""
  HEADERS show/ui/showwindow.h
  MESSAGE "../tools/lumetra-tunes/main.cpp: includes \"show/ui/showwindow.h\": tools/lumetra-tunes may not use show/ui")
layer_case("a tool includes widgets of an area it uses" EXPECT fail
  TEXT ../tools/lumetra-cjf/listcommand.cpp "#include \"show/ui/slideloader.h\""
  HEADERS show/ui/slideloader.h
  MESSAGE "../tools/lumetra-cjf/listcommand.cpp: includes \"show/ui/slideloader.h\": tools/lumetra-cjf may not include widgets of show")
layer_case("lumetra-cjf reaches QtWidgets" EXPECT fail
  TEXT ../tools/lumetra-cjf/exportcommand.cpp "#include <QtWidgets/QApplication>"
  MESSAGE "../tools/lumetra-cjf/exportcommand.cpp: includes \"" "QtWidgets/QApplication\": tools/lumetra-cjf may not reach QtWidgets (it may reach: QtCore QtGui)")

layer_case("a tool reaches QtGui" EXPECT fail
  TEXT ../tools/lumetra-tunes/tunes.cpp "#include <QtGui/QColor>"
  MESSAGE "../tools/lumetra-tunes/tunes.cpp: includes \"" "QtGui/QColor\": tools/lumetra-tunes may not reach QtGui (it may reach: QtCore)")

layer_case("a tool uses an area it does not list" EXPECT fail
  TEXT ../tools/lumetra-tunes/main.cpp "#include \"browser/folderlisting.h\""
  HEADERS browser/folderlisting.h
  MESSAGE "../tools/lumetra-tunes/main.cpp: includes \"browser/folderlisting.h\": tools/lumetra-tunes may not use browser")

layer_case("nothing uses bench" EXPECT fail
  TEXT show/showplayer.cpp "#include \"../../bench/silentprompter.h\""
  TEXT ../tools/lumetra-cjf/main.cpp "#include \"../../bench/silentprompter.h\""
  HEADERS ../bench/silentprompter.h
  MESSAGE "show/showplayer.cpp: includes \"../bench/silentprompter.h\": show may not use bench"
          "../tools/lumetra-cjf/main.cpp: includes \"../bench/silentprompter.h\": tools/lumetra-cjf may not use bench")

layer_case("a tool without a rule" EXPECT fail FILES
  ../tools/newtool/main.cpp -
  MESSAGE "../tools/newtool/main.cpp: the folder \"tools/newtool\" has no rule")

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
