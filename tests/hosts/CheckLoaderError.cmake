# Runs a host that links NembrillV2.dll from a folder without the DLL: under the wine
# session's settings the loader's error must name the missing DLL.
set(dir ${WORKDIR}/loader-error)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(COPY ${HOST} DESTINATION ${dir})
get_filename_component(name ${HOST} NAME)
execute_process(COMMAND wine ${dir}/${name}
  WORKING_DIRECTORY ${dir} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "NembrillV2.dll[^\n]*not found")
  message(FATAL_ERROR "a missing NembrillV2.dll gave exit ${result} and no loader error:\n${output}${errors}")
endif()
message(STATUS "the loader reports: ${errors}")
