# Runs one golden script: RUNNER SCRIPT, whose standard output followed by "[exit N]" must equal
# the file EXPECTED. Line ends are compared without carriage returns.
execute_process(COMMAND ${RUNNER} ${SCRIPT}
                OUTPUT_VARIABLE actual
                ERROR_VARIABLE errors
                RESULT_VARIABLE code
                WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
string(APPEND actual "[exit ${code}]\n")
string(REPLACE "\r" "" actual "${actual}")
if(NOT EXISTS ${EXPECTED})
  message(FATAL_ERROR "no expected output ${EXPECTED}; the script printed:\n${actual}")
endif()
file(READ ${EXPECTED} expected)
string(REPLACE "\r" "" expected "${expected}")
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}\n--- got:\n${actual}--- stderr:\n${errors}")
endif()
