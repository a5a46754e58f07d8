# Tests of the portable core: natively, and under wine in the Windows build.
file(GLOB NEMBRILL_CORE_TEST_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/tests/core/*.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)

add_executable(core_tests ${NEMBRILL_CORE_TEST_SOURCES})
target_link_libraries(core_tests PRIVATE nembrill_core GTest::gtest_main)
target_include_directories(core_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
nembrill_warnings(core_tests)
nembrill_sanitize(core_tests)
add_test(NAME core_tests COMMAND core_tests)
