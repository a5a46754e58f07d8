# Windows build: NembrillV2.dll with its framework layer, and the programs that load it
# under wine. The three runtime DLLs are shipped beside it (cmake/Distribution.cmake).

file(GLOB NEMBRILL_FRAMEWORK_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/framework/*.cpp)
file(GLOB NEMBRILL_DLL_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/frame/*.cpp
  ${PROJECT_SOURCE_DIR}/demo/*.cpp
  ${PROJECT_SOURCE_DIR}/demo/*.rc)

# An object library, so its DllMain is the one the DLL links.
add_library(nembrill_framework OBJECT ${NEMBRILL_FRAMEWORK_SOURCES})
target_include_directories(nembrill_framework PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_options(nembrill_framework PRIVATE ${NEMBRILL_BASE_ARCH})
nembrill_warnings(nembrill_framework)

# The renderers, built once for the DLL and for the program that tests their internals.
file(GLOB NEMBRILL_RENDER_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/render/*.cpp)
add_library(nembrill_render OBJECT ${NEMBRILL_RENDER_SOURCES})
target_compile_options(nembrill_render PRIVATE ${NEMBRILL_BASE_ARCH})
target_link_libraries(nembrill_render PRIVATE nembrill_core nembrill_framework)
nembrill_warnings(nembrill_render)

add_library(NembrillV2 SHARED ${NEMBRILL_DLL_SOURCES} ${PROJECT_SOURCE_DIR}/frame/NembrillV2.def)
set_target_properties(NembrillV2 PROPERTIES PREFIX "" OUTPUT_NAME NembrillV2
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_options(NembrillV2 PRIVATE ${NEMBRILL_BASE_ARCH})
target_link_libraries(NembrillV2 PRIVATE nembrill_render nembrill_core nembrill_framework
                      ddraw dxguid vfw32 msvfw32 shlwapi ole32 oleaut32 uuid gdi32 user32)
nembrill_warnings(NembrillV2)

include(cmake/Distribution.cmake)

# Host programs: each folder of tests/win is one test program that loads the DLL.
file(GLOB NEMBRILL_WIN_TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/win/*)
foreach(dir ${NEMBRILL_WIN_TEST_DIRS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    add_executable(win_${name} ${sources})
    set_target_properties(win_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    target_include_directories(win_${name} PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(win_${name} PRIVATE GTest::gtest_main ddraw dxguid gdi32 user32)
    add_dependencies(win_${name} NembrillV2)
    nembrill_warnings(win_${name})
    add_test(NAME win_${name} COMMAND win_${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endforeach()

# Unit tests of the Windows-only internals: framework and frame.
file(GLOB NEMBRILL_WINUNIT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/winunit/*.cpp)
add_executable(winunit_tests ${NEMBRILL_WINUNIT_SOURCES} ${PROJECT_SOURCE_DIR}/frame/Globals.cpp)
set_target_properties(winunit_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(winunit_tests PRIVATE nembrill_framework GTest::gtest_main)
target_include_directories(winunit_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
nembrill_warnings(winunit_tests)
add_test(NAME winunit_tests COMMAND winunit_tests WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

# Loading and unloading writes exactly the library's two debugger lines.
add_executable(host_load_unload ${PROJECT_SOURCE_DIR}/tests/hosts/load_unload.cpp)
set_target_properties(host_load_unload PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(host_load_unload NembrillV2)
add_test(NAME debugger_output
  COMMAND ${CMAKE_COMMAND} -DWINE=wine -DHOST=$<TARGET_FILE:host_load_unload> -DWORKDIR=${CMAKE_BINARY_DIR}
          -P ${PROJECT_SOURCE_DIR}/tests/hosts/CheckDebugOutput.cmake)
# The version resource as a host reads it back.
target_compile_definitions(win_exports PRIVATE NEMBRILL_BUILD_VERSION="${PROJECT_VERSION}")
target_link_libraries(win_exports PRIVATE version)

include(cmake/HostTests.cmake)
include(cmake/RenderTests.cmake)
include(cmake/Tools.cmake)
include(cmake/Demo.cmake)
