# Programs of ours that use the library like any host: only the public header and the exports.
file(GLOB NEMBRILL_PLAY_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/nembrill_play/*.cpp)
add_executable(nembrill_play ${NEMBRILL_PLAY_SOURCES})
set_target_properties(nembrill_play PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(nembrill_play PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(nembrill_play PRIVATE gdi32 user32)
add_dependencies(nembrill_play NembrillV2)
nembrill_warnings(nembrill_play)
