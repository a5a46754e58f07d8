# Programs of ours that use the library like any host: only the public header and the exports.
file(GLOB NEMBRILL_PLAY_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/nembrill_play/*.cpp)
add_executable(nembrill_play ${NEMBRILL_PLAY_SOURCES})
set_target_properties(nembrill_play PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(nembrill_play PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(nembrill_play PRIVATE gdi32 user32)
add_dependencies(nembrill_play NembrillV2)
nembrill_warnings(nembrill_play)

# The main job end to end on a few frames: it must present them and write the picture of the
# generated video; a flat input must fail the same picture check.
add_test(NAME main_job
  COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:nembrill_play> -DWORKDIR=${CMAKE_BINARY_DIR}
          -P ${PROJECT_SOURCE_DIR}/tools/CheckMainJob.cmake)
add_test(NAME main_job_wrong_picture
  COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:nembrill_play> -DWORKDIR=${CMAKE_BINARY_DIR}/wrong-picture
          -DINPUT=flat -P ${PROJECT_SOURCE_DIR}/tools/CheckMainJob.cmake)

# Bad arguments and inputs are named in the error; --help prints the usage.
add_test(NAME play_arguments
  COMMAND ${CMAKE_COMMAND} -DPLAYER=$<TARGET_FILE:nembrill_play> -DWORKDIR=${CMAKE_BINARY_DIR}
          -P ${PROJECT_SOURCE_DIR}/tools/CheckPlayArguments.cmake)
