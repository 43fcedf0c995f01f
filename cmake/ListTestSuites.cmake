# Run by ctest (see TestSuites.cmake): lists the suites of one GoogleTest executable and adds one
# test per suite. Expects suite_target, suite_exe, suite_list, suite_exclude, suite_environment
# and suite_workdir.
if(NOT EXISTS "${suite_exe}")
  add_test("${suite_target}_NOT_BUILT" "${suite_target}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${suite_list}" OR "${suite_exe}" IS_NEWER_THAN "${suite_list}")
  set(filter_args)
  if(suite_exclude)
    set(filter_args "--gtest_filter=-${suite_exclude}")
  endif()
  # The listing runs with the suite's environment, as its tests will; ctest's own is put back.
  set(saved)
  foreach(assignment IN LISTS suite_environment)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${assignment}")
    list(APPEND saved "${CMAKE_MATCH_1}=$ENV{${CMAKE_MATCH_1}}")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endforeach()
  execute_process(COMMAND "${suite_exe}" --gtest_list_tests ${filter_args}
                  WORKING_DIRECTORY "${suite_workdir}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                  TIMEOUT 60)
  foreach(assignment IN LISTS saved)
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${assignment}")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endforeach()
  if(NOT result EQUAL 0)
    # Listing failed: a test that lists again and so fails, with the reason in its output,
    # rather than a silently empty suite. Nothing is kept, so the next run lists again.
    add_test("${suite_target}_LIST_FAILED" "${suite_exe}" --gtest_list_tests ${filter_args})
    set_tests_properties("${suite_target}_LIST_FAILED" PROPERTIES
                         WORKING_DIRECTORY "${suite_workdir}" TIMEOUT 60)
    return()
  else()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(content "")
    foreach(line IN LISTS lines)
      # Suite lines start in the first column and end with a dot, maybe followed by a
      # "# TypeParam = ..." comment; test lines are indented.
      if(line MATCHES "^([^ #]+)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        set(filter "${suite}.*")
        if(suite_exclude)
          string(APPEND filter "-${suite_exclude}")
        endif()
        set(name "${suite_target}.${suite}")
        string(APPEND content
          "add_test([==[${name}]==] \"${suite_exe}\" [==[--gtest_filter=${filter}]==])\n"
          "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY \"${suite_workdir}\" TIMEOUT 600")
        if(suite_environment)
          string(APPEND content " ENVIRONMENT [==[${suite_environment}]==]")
        endif()
        string(APPEND content ")\n")
      endif()
    endforeach()
    file(WRITE "${suite_list}" "${content}")
  endif()
endif()
include("${suite_list}")
