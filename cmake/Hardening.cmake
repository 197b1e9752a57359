# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening flags of the distribution's own builds, for every target of a
# tree that is not a sanitizer or fuzzing tree (LUMETRA_HARDEN, on by default):
# the programs, the module and the tests alike, so the tests run what is
# installed. The flags come from dpkg-buildflags with every hardening feature
# asked for (DEB_BUILD_MAINT_OPTIONS=hardening=+all), where it is installed;
# only the hardening flags are taken from it, so the build type keeps its
# optimisation and debug settings. Without dpkg-buildflags the flags Debian 12
# gives are used:
#   -fstack-protector-strong -Wformat -Werror=format-security
#   -D_FORTIFY_SOURCE=2 (only where the build optimises: it needs -O)
#   -Wl,-z,relro -Wl,-z,now
# The sanitizers bring their own checks of the same calls (and
# _FORTIFY_SOURCE's checked copies hide calls from AddressSanitizer), so
# sanitizer and fuzzing trees are built without these flags.

option(LUMETRA_HARDEN "Build with the distribution's hardening flags (dpkg-buildflags)" ON)

set(LUMETRA_HARDENING_COMPILE "")
set(LUMETRA_HARDENING_DEFINES "")
set(LUMETRA_HARDENING_LINK "")

if(LUMETRA_HARDEN AND (LUMETRA_SANITIZE OR LUMETRA_TSAN OR LUMETRA_FUZZ))
  message(STATUS "Hardening flags left out: a sanitizer or fuzzing tree")
  return()
endif()
if(NOT LUMETRA_HARDEN)
  return()
endif()

# Keeps of FLAGS what matches one of the PATTERNS (regular expressions).
function(lumetra_keep_flags out flags)
  set(kept "")
  separate_arguments(flags UNIX_COMMAND "${flags}")
  foreach(flag ${flags})
    foreach(pattern ${ARGN})
      if(flag MATCHES "${pattern}")
        list(APPEND kept "${flag}")
        break()
      endif()
    endforeach()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

find_program(LUMETRA_DPKG_BUILDFLAGS dpkg-buildflags)
set(cxxflags "-fstack-protector-strong -Wformat -Werror=format-security")
set(cppflags "-D_FORTIFY_SOURCE=2")
set(ldflags "-Wl,-z,relro -Wl,-z,now")
if(LUMETRA_DPKG_BUILDFLAGS)
  foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${LUMETRA_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
    if(rc EQUAL 0)
      string(TOLOWER ${kind} name)
      set(${name} "${value}")
    endif()
  endforeach()
endif()

# The compiler's protections (stack protector, stack clash, control flow),
# the format checks; the fortified calls; the linker's read-only relocations
# and immediate binding. Not -g/-O (the build type's) nor -ffile-prefix-map
# (it would name this checkout in every compile command and defeat a shared
# compiler cache).
lumetra_keep_flags(compile "${cxxflags}"
  "^-fstack-protector" "^-fstack-clash-protection$" "^-fcf-protection" "^-mbranch-protection"
  "^-Wformat" "^-Werror=format-security$")
lumetra_keep_flags(defines "${cppflags}" "^-D_FORTIFY_SOURCE=")
lumetra_keep_flags(link "${ldflags}" "^-Wl,-z,")

set(LUMETRA_HARDENING_COMPILE "${compile}")
set(LUMETRA_HARDENING_DEFINES "${defines}")
set(LUMETRA_HARDENING_LINK "${link}")
list(JOIN compile " " shown_compile)
list(JOIN defines " " shown_defines)
list(JOIN link " " shown_link)
message(STATUS "Hardening flags: ${shown_compile} ${shown_defines} (optimised builds) ${shown_link}")

add_compile_options(${compile})
# _FORTIFY_SOURCE checks only what the optimiser can see; unoptimised it only warns.
foreach(define ${defines})
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${define}>)
endforeach()
add_link_options(${link})
