# Runs the load-and-unload host under wine with the debugger channel on and checks that
# the library wrote exactly its two lines, in order.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env WINEDEBUG=-all,warn+debugstr ${WINE} ${HOST}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE result
  ERROR_VARIABLE debugger_output
  OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "host failed with ${result}: ${debugger_output}")
endif()
string(REGEX MATCHALL "OutputDebugStringA \"[^\"]*\"" lines "${debugger_output}")
set(expected
  "OutputDebugStringA \"CNembrill::NembrillV2.dll initializing\\n\""
  "OutputDebugStringA \"CNembrill::NembrillV2.dll ExitInstance\\n\"")
if(NOT lines STREQUAL expected)
  message(FATAL_ERROR "debugger lines were:\n${lines}\nexpected:\n${expected}")
endif()
message(STATUS "debugger lines: ${lines}")
