# SPDX-License-Identifier: GPL-3.0-or-later
# The directions in which the code in src/, tools/ and bench/ may use itself:
# the one place where they are written. cmake/CheckLayers.cmake reads these
# lists and fails the build when a file reads a header that breaks them (the
# header the compiler resolved, however the #include is spelt), naming the
# file, the header and the rule.
#
# Each entry is "AREA: AREAS IT MAY USE". An area is a folder of src/. Its own
# files (src/AREA/*) are widget-free code in lumetra_core; its widgets
# (src/AREA/ui/*) are in lumetra_ui. Within an area and towards the areas it
# lists:
#   - widget-free code may include widget-free headers only (never a ui/
#     header), so that the core builds and is tested without widgets;
#   - widgets may include widget-free headers and widgets;
#   - an adapter with a library of its own (src/platform/NAME/) is an area of
#     its own, named "platform/NAME"; it may include the widget-free headers of
#     the areas it lists, and only the program entry may include it.
# The program entry, src/app/main.cpp, puts everything together and may
# include anything.
#
# Lower areas come first; an area lists only areas above it in this list, so
# no two areas can use each other.
set(LUMETRA_LAYERS
  "document:"
  "platform: document"
  "common: document platform"
  "help: document platform"
  "browser: document platform common help"
  "showfile: document platform common help"
  "show: document platform common help"
  "tools: document platform common help"
  "export: document platform showfile show"
  "platform/fluid: document platform"
  "platform/ffmpeg: platform"
  "platform/ebur128: platform"
  "app: document platform common help browser showfile show tools export"
)
# The file that may include anything (relative to src/).
set(LUMETRA_PROGRAM_ENTRY "app/main.cpp")

# The folders whose files are checked (each file of these kinds, and any file
# of the tree that one of them includes).
set(LUMETRA_LAYER_FOLDERS src tools bench)
set(LUMETRA_LAYER_EXTENSIONS h hh hpp hxx c cc cpp cxx inc ipp tpp def)

# Qt's modules (the folder a Qt header lives in: QtCore, QtGui, QtWidgets...)
# that code in src/ may reach. Widget-free code, src/AREA/* and the adapters
# src/platform/NAME/*, is QtCore only: it neither draws (QtGui) nor shows
# windows (QtWidgets). What draws and shows is the widgets, src/AREA/ui/*.
set(LUMETRA_QT_WIDGET_FREE QtCore)
set(LUMETRA_QT_WIDGETS "*")

# The folders beside src/, each "FOLDER: WHAT OF src/ IT MAY USE | QT MODULES".
# "AREA" is the area's widget-free headers, "AREA/ui" its widgets as well,
# "*" everything. A folder may always use its own files; nothing in src/ may
# use any of these folders, and no folder here may use another unless it says
# so ("*").
set(LUMETRA_OUTSIDE_SRC
  "tools/lumetra-tunes: platform | QtCore"
  # lumetra-cjf still takes the exporter and the JPEG loader from the widgets'
  # areas (export/ui, platform/ui), although neither reaches QtWidgets.
  "tools/lumetra-cjf: document platform showfile show tools export export/ui platform/ui platform/fluid platform/ffmpeg | QtCore QtGui"
  "bench: * | *"
)
