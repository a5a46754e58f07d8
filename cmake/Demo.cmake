# The demonstration dialog: its unit tests built from the demo and framework sources, the
# end-to-end test through the exports, and nembrill_demo, which generates the demo's files
# and shows the dialog. Included after the test programs of tests/win are defined.
set(NEMBRILL_DEMO_ASSET_SOURCES
  ${PROJECT_SOURCE_DIR}/tools/nembrill_demo/DemoAssets.cpp
  ${PROJECT_SOURCE_DIR}/tools/nembrill_demo/DialogWindow.cpp
  ${PROJECT_SOURCE_DIR}/tools/nembrill_play/Video.cpp)
set(NEMBRILL_DEMO_LIBS vfw32 msvfw32 shlwapi ole32 oleaut32 uuid gdi32 user32)
# The framework's strings, fonts, windows and COM support call these.
target_link_libraries(nembrill_framework PUBLIC oleaut32 gdi32 user32)

file(GLOB NEMBRILL_DEMO_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/demo/*.cpp)
file(GLOB NEMBRILL_DEMO_TEST_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/windemo/*.cpp
     ${PROJECT_SOURCE_DIR}/tests/windemo/*.c)
add_executable(demo_tests ${NEMBRILL_DEMO_TEST_SOURCES} ${NEMBRILL_DEMO_SOURCES} ${PROJECT_SOURCE_DIR}/demo/Demo.rc
               ${NEMBRILL_DEMO_ASSET_SOURCES} ${PROJECT_SOURCE_DIR}/frame/Globals.cpp)
set_target_properties(demo_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_options(demo_tests PRIVATE ${NEMBRILL_BASE_ARCH})
target_include_directories(demo_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools/nembrill_demo)
target_link_libraries(demo_tests PRIVATE nembrill_framework GTest::gtest_main ${NEMBRILL_DEMO_LIBS})
nembrill_warnings(demo_tests)
add_test(NAME demo_tests COMMAND demo_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

target_sources(win_demo PRIVATE ${NEMBRILL_DEMO_ASSET_SOURCES} ${PROJECT_SOURCE_DIR}/tests/windemo/DialogProbe.cpp)
target_include_directories(win_demo PRIVATE ${PROJECT_SOURCE_DIR}/tools/nembrill_demo)
target_link_libraries(win_demo PRIVATE ${NEMBRILL_DEMO_LIBS})
# The same program in a German session, for the caption in the system's language.
add_test(NAME win_demo_german COMMAND win_demo --gtest_filter=*German*
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(win_demo_german PROPERTIES ENVIRONMENT LC_ALL=de_DE.UTF-8
                     FAIL_REGULAR_EXPRESSION "SKIPPED")

file(GLOB NEMBRILL_DEMO_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/nembrill_demo/*.cpp)
add_executable(nembrill_demo ${NEMBRILL_DEMO_TOOL_SOURCES} ${PROJECT_SOURCE_DIR}/tools/nembrill_play/Video.cpp
               ${PROJECT_SOURCE_DIR}/tools/nembrill_play/Bitmap.cpp)
set_target_properties(nembrill_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_include_directories(nembrill_demo PRIVATE ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(nembrill_demo PRIVATE ${NEMBRILL_DEMO_LIBS})
add_dependencies(nembrill_demo NembrillV2)
nembrill_warnings(nembrill_demo)

# The tool end to end: it must find the dialog, save its screenshot and close it.
add_test(NAME demo_tool COMMAND nembrill_demo demo-tool-test.bmp --seconds 1 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
