# Runs nembrill_play under wine with arguments and inputs it must refuse, each time checking
# the exit code and that the message names what is wrong; --help prints the usage and exits 0.
cmake_minimum_required(VERSION 3.20)
set(dir ${WORKDIR}/play-arguments)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
string(REPEAT "A" 15 short)
string(REPEAT "A" 24 ragged)
file(WRITE ${dir}/short.yuy2 "${short}")
file(WRITE ${dir}/ragged.yuy2 "${ragged}")

# Each case: exit code | text the output must contain | the arguments.
set(cases
  "0|usage: nembrill_play|--help"
  "0|usage: nembrill_play|out.bmp --frames 3 --help"
  "2|picture to write (OUTPUT.bmp) is missing|"
  "2|not the option --frames|--frames 10"
  "2|--frames takes a whole number from 1 to 100000, not '10x'|out.bmp --frames 10x"
  "2|not '99999999999'|out.bmp --frames 99999999999"
  "2|not '0'|out.bmp --frames 0"
  "2|--frames needs 1 value|out.bmp --frames"
  "2|--size needs 2 values|out.bmp --size 640"
  "2|--size needs an even width (YUY2 pixels come in pairs), not 641|out.bmp --size 641 360"
  "2|--size takes a whole number from 2 to 2048, not '-4'|out.bmp --size 640 -4"
  "2|--input needs an even width|out.bmp --input short.yuy2 5 2"
  "2|unknown argument --bogus|out.bmp --bogus"
  "2|--surface does not take 'rgb16'|out.bmp --surface rgb16"
  "2|--scale does not take 'quarter'|out.bmp --scale quarter"
  "2|--denoise does not take 'strong'|out.bmp --denoise strong"
  "1|cannot open missing.yuy2|out.bmp --input missing.yuy2 4 2"
  "1|short.yuy2 holds 15 bytes, less than one 4x2 YUY2 frame (16 bytes)|out.bmp --input short.yuy2 4 2"
  "1|ragged.yuy2 holds 24 bytes, not a whole number of 4x2 YUY2 frames (16 bytes each)|out.bmp --input ragged.yuy2 4 2")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 expected_code)
  list(GET fields 1 expected_text)
  list(GET fields 2 arguments)
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  execute_process(COMMAND wine ${PLAYER} ${arguments}
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(FIND "${output}${errors}" "${expected_text}" found)
  if(NOT code STREQUAL expected_code OR found EQUAL -1)
    message(SEND_ERROR "nembrill_play ${arguments}: exit ${code}, expected ${expected_code} and \"${expected_text}\":\n"
                       "${output}${errors}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} argument cases failed")
endif()
list(LENGTH cases count)
message(STATUS "${count} argument cases answered as expected")
