# The directions in which the code in src/ may use itself: the one place where
# they are written. cmake/CheckLayers.cmake reads this list and fails the build
# when an #include breaks it, naming the file, the line and the rule.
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
  "app: document platform common help browser showfile show tools export"
)
# The file that may include anything (relative to src/).
set(LUMETRA_PROGRAM_ENTRY "app/main.cpp")
