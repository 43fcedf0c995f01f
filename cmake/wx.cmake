# CMake's FindwxWidgets gives variables, not targets, and a second call in the same scope
# overwrites the first: each set of components is found in its own function scope and wrapped
# in an INTERFACE library.
#   wx_base : wxString, wxFileConfig, wxLog, wxFileName, wxXmlDocument (no display needed)
#   wx_core : windows, device contexts, fonts (the plot widget, GL text)
#   wx_gl   : the GL canvas of the 3D view, with wx_core
#   wx_aui  : the docking notebook that holds the document pages, with wx_core
function(varodyn_wx_target target)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_options(${target} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_compile_definitions(${target} INTERFACE ${wxWidgets_DEFINITIONS})
  target_link_libraries(${target} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

varodyn_wx_target(wx_base xml base)
varodyn_wx_target(wx_core core base)
varodyn_wx_target(wx_gl gl core base)
varodyn_wx_target(wx_aui aui core base)
