# Precompiled headers: the toolkit's, GoogleTest's and the standard library's headers are parsed
# once per set instead of once per source, which was most of a window source's compile time.
# Only system headers are precompiled, never the project's own: a change to a project header
# rebuilds what includes it, as without precompiled headers, and a change to a source rebuilds
# that source alone.
#
# A set is built once, by a small target of its own whose flags are those of its users, and
# reused by every target given to varodyn_precompile (CMake's REUSE_FROM). GCC takes a
# precompiled header only when it was made with the same -fPIC or -fPIE, optimisation and
# defines that the header looks at, so libraries (-fPIC, the build type's optimisation) and test
# programs (-fPIE, -O0) have sets of their own. A set that does not fit is not an error: the
# compiler warns (-Winvalid-pch) and reads the headers as usual.
#
# Each set holds the headers most of its users' sources include anyway. A header that few of them
# need costs more than it saves: some of the toolkit's headers make every source that includes
# them emit code (inline virtual functions, static objects).
#
# They are on by default where no compiler cache is used (scripts/test on a fresh clone). With
# ccache they are off by default: GCC writes a different precompiled header on every build (it
# holds the compiler's own pointers), and ccache hashes it, so every build folder would miss the
# cache that all other build folders filled. -DVARODYN_PCH=OFF also checks that every source
# includes what it uses.
#
#   varodyn_precompile(<set> <target>...)
#
# Targets that do not exist are skipped, and so are targets that already have a set.

if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(pch_default OFF)
else()
  set(pch_default ON)
endif()
option(VARODYN_PCH "Precompile the toolkit, GoogleTest and standard library headers" ${pch_default})

set(VARODYN_PCH_STD
  <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory>
  <string> <utility> <vector>)
# The data libraries: the trial, its formats, the model, the platform helpers.
set(VARODYN_PCH_CORE ${VARODYN_PCH_STD} <wx/string.h>)
# The script engine (built with hidden symbols, so a set of its own).
set(VARODYN_PCH_SCRIPT ${VARODYN_PCH_STD} <istream> <ostream> <wx/string.h> <wx/intl.h>)
# The scene and model libraries: strings, translations and GL.
set(VARODYN_PCH_SCENE ${VARODYN_PCH_STD} <wx/string.h> <wx/intl.h> <wx/log.h> <GL/gl.h>)
# The window libraries: the plot widget, the 3D view and the plot pages.
set(VARODYN_PCH_WINDOWS ${VARODYN_PCH_SCENE}
  <wx/event.h> <wx/window.h> <wx/image.h> <wx/app.h> <wx/glcanvas.h> <wx/filename.h>)
# The application's frame, pages and panes.
set(VARODYN_PCH_FRAME ${VARODYN_PCH_WINDOWS}
  <iostream> <wx/config.h> <wx/dc.h> <wx/sizer.h> <wx/frame.h> <wx/textctrl.h> <wx/dataview.h>
  <wx/html/htmlwin.h>)
# Test programs: GoogleTest and the scratch files of the tests, then the window suites'.
set(VARODYN_PCH_TESTS ${VARODYN_PCH_SCENE} <gtest/gtest.h> <iostream> <sstream> <fstream>
  <filesystem> <wx/filename.h>)
set(VARODYN_PCH_WINDOW_TESTS ${VARODYN_PCH_TESTS}
  <wx/event.h> <wx/window.h> <wx/image.h> <wx/app.h> <wx/glcanvas.h> <wx/frame.h> <wx/config.h>
  <wx/menu.h>)
set(VARODYN_PCH_FRAME_TESTS ${VARODYN_PCH_WINDOW_TESTS}
  <wx/dc.h> <wx/sizer.h> <wx/textctrl.h> <wx/dataview.h> <wx/html/htmlwin.h>
  <wx/aui/auibook.h> <wx/propgrid/propgrid.h> <wx/stc/stc.h>)

# The target that builds a set takes the flags of the set's first user: its kind (an executable
# compiles with -fPIE, a library with -fPIC), its compile options (-O0 for test code), its symbol
# visibility, and the usage requirements of the outside libraries it reaches through what it
# links (the toolkit's and GoogleTest's defines and system include folders). Linking the
# project's own libraries instead would make the set depend on the libraries that use it.
# It compiles one empty source besides the header.
function(varodyn_pch_outside_libraries out)
  set(result)
  set(seen)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue library)
    if(library IN_LIST seen OR library MATCHES "^(::@|\\$<)" OR NOT TARGET ${library})
      continue()
    endif()
    list(APPEND seen ${library})
    get_target_property(imported ${library} IMPORTED)
    get_target_property(type ${library} TYPE)
    if(imported OR type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND result ${library})
    else()
      get_target_property(next ${library} INTERFACE_LINK_LIBRARIES)
      if(next)
        list(APPEND queue ${next})
      endif()
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(varodyn_pch_owner owner set model)
  set(source ${CMAKE_BINARY_DIR}/pch/${owner}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers of the set ${set}.\n")
  add_library(${owner} OBJECT ${source})
  get_target_property(type ${model} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${owner} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  get_target_property(options ${model} COMPILE_OPTIONS)
  if(options)
    target_compile_options(${owner} PRIVATE ${options})
  endif()
  get_target_property(visibility ${model} CXX_VISIBILITY_PRESET)
  if(visibility)
    set_target_properties(${owner} PROPERTIES CXX_VISIBILITY_PRESET ${visibility})
  endif()
  get_target_property(libraries ${model} LINK_LIBRARIES)
  varodyn_pch_outside_libraries(outside ${libraries})
  target_link_libraries(${owner} PRIVATE ${outside})
  target_precompile_headers(${owner} PRIVATE ${VARODYN_PCH_${set}})
endfunction()

function(varodyn_precompile set)
  if(NOT VARODYN_PCH)
    return()
  endif()
  string(TOLOWER "pch_${set}" owner)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(taken ${target} VARODYN_PCH_SET)
    if(taken)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES VARODYN_PCH_SET ${set})
    if(NOT TARGET ${owner})
      varodyn_pch_owner(${owner} ${set} ${target})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
endfunction()
