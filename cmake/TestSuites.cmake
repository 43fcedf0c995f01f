# One ctest entry per GoogleTest suite (the name before the dot), not per test: every entry is a
# process, and the window and GL suites spend about a second of start-up (the toolkit, the GL
# driver, the sanitizers' own set-up) before their first test. A suite's tests share a fixture
# and run together in a normal run of the program anyway.
#
# The suites are listed when ctest runs, not at build time: the window suites need the display
# that scripts/test starts. The list is kept beside the executable and made again only when the
# executable is newer.
#
#   varodyn_add_suite_tests(<target> [EXCLUDE <gtest filter>] [ENVIRONMENT <var=value>...])
#
# EXCLUDE names tests that run elsewhere (the serial entries of the screen and clipboard tests).
set(VARODYN_SUITE_LISTER "${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake")

function(varodyn_add_suite_tests target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "ENVIRONMENT" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(suite_target \"${target}\")
set(suite_exe \"$<TARGET_FILE:${target}>\")
set(suite_list \"${list_file}\")
set(suite_exclude \"${ARG_EXCLUDE}\")
set(suite_environment \"${ARG_ENVIRONMENT}\")
set(suite_workdir \"${CMAKE_CURRENT_BINARY_DIR}\")
include(\"${VARODYN_SUITE_LISTER}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# A test that reads the screen or the clipboard gets an X server of its own
# (tests/support/own-display), so that no other test's window or selection can decide its
# outcome, and it runs beside the others instead of alone (ctest's RUN_SERIAL left a core idle
# for the minute the frame's screen tests take). Without Xvfb it runs alone on the display the
# suite was given.
#
#   varodyn_add_screen_test(<name> <target> <gtest filter> [COST <seconds>]
#                           [ENVIRONMENT <var=value>...])
#
# COST starts a long one first in a run without timings of an earlier one (a fresh clone), so
# that it does not run alone at the end.
find_program(VARODYN_XVFB Xvfb)
set(VARODYN_OWN_DISPLAY "${CMAKE_CURRENT_LIST_DIR}/../tests/support/own-display")
function(varodyn_add_screen_test name target filter)
  cmake_parse_arguments(ARG "" "COST" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  if(VARODYN_XVFB)
    add_test(NAME ${name}
             COMMAND ${VARODYN_OWN_DISPLAY} $<TARGET_FILE:${target}> --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 COST ${ARG_COST}
                                            ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    add_test(NAME ${name} COMMAND ${target} --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE TIMEOUT 600
                                            ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()
