# Tests of the renderers' internals: the renderers' object library in one test program with
# the framework and the core, so a test can put forwarding wrappers in front of DirectDraw.
file(GLOB NEMBRILL_RENDER_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/winrender/*.cpp)
add_executable(render_tests ${NEMBRILL_RENDER_TEST_SOURCES} ${PROJECT_SOURCE_DIR}/frame/Globals.cpp)
set_target_properties(render_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_options(render_tests PRIVATE ${NEMBRILL_BASE_ARCH})
target_include_directories(render_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(render_tests PRIVATE nembrill_render nembrill_core nembrill_framework GTest::gtest_main
                      ddraw dxguid gdi32 user32)
nembrill_warnings(render_tests)
add_test(NAME render_tests COMMAND render_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
