# A kernel file compiled for one instruction set must not define weak code symbols: the linker
# could pick such a copy (an inline function or template compiled with that instruction
# set) for callers that run on any processor. Nor may it have static initialisers, which run
# at load on every processor.
# TIERS: the tier names as regex alternatives (MMX|SSE2|...), from cmake/Core.cmake.
if(NOT TIERS)
  message(FATAL_ERROR "TIERS not given")
endif()
set(offenders "")
foreach(object ${OBJECTS})
  if(object MATCHES "_(${TIERS})\\.cpp\\.o$")
    execute_process(COMMAND ${NM} -C ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${NM} failed on ${object}")
    endif()
    string(REGEX MATCHALL "[^\n]*( W |_GLOBAL__sub_I)[^\n]*" weak "${symbols}")
    foreach(line ${weak})
      string(APPEND offenders "${object}: ${line}\n")
    endforeach()
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "weak code or static initialisers in tier objects:\n${offenders}")
endif()
