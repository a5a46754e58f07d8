# Hosts of the platform's own compiler ABI, run under wine: the exception contract of the
# factories, and a host that links through NembrillV2.lib.
include(${CMAKE_CURRENT_LIST_DIR}/PlatformHost.cmake)

set(NEMBRILL_PLATFORM_HOSTS ${PROJECT_SOURCE_DIR}/tests/hosts/platform)

nembrill_platform_host(host_exceptions
  SOURCES ${NEMBRILL_PLATFORM_HOSTS}/exceptions.cpp ${NEMBRILL_PLATFORM_HOSTS}/LibraryHeap.cpp
  INCLUDES ${PROJECT_SOURCE_DIR}/include
  DEPENDS NembrillV2)
add_test(NAME platform_host_exceptions COMMAND wine ${CMAKE_BINARY_DIR}/host_exceptions.exe
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

nembrill_platform_host(host_import_library
  SOURCES ${NEMBRILL_PLATFORM_HOSTS}/import_library.cpp
  INCLUDES ${PROJECT_SOURCE_DIR}/include
  LIBRARIES ${NEMBRILL_IMPORT_LIB}
  DEPENDS NembrillV2)
add_test(NAME platform_host_import_library COMMAND wine ${CMAKE_BINARY_DIR}/host_import_library.exe
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
