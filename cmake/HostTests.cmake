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

# NembrillV2.lib suits the platform linker's default of a safe exception handler table.
nembrill_platform_object(${NEMBRILL_PLATFORM_HOSTS}/import_names.cpp NEMBRILL_IMPORT_NAMES_OBJECT
  INCLUDES ${PROJECT_SOURCE_DIR}/include)
add_custom_target(import_names_object ALL DEPENDS ${NEMBRILL_IMPORT_NAMES_OBJECT})
add_test(NAME import_library_safeseh
  COMMAND ${NEMBRILL_HOST_LINK} /nologo /dll /noentry /nodefaultlib /safeseh
          /out:${CMAKE_BINARY_DIR}/platform-hosts/import_names.dll ${NEMBRILL_IMPORT_NAMES_OBJECT} ${NEMBRILL_IMPORT_LIB})

# A host started without NembrillV2.dll beside it shows the loader's error.
add_test(NAME loader_error
  COMMAND ${CMAKE_COMMAND} -DHOST=${CMAKE_BINARY_DIR}/host_import_library.exe -DWORKDIR=${CMAKE_BINARY_DIR}
          -P ${PROJECT_SOURCE_DIR}/tests/hosts/CheckLoaderError.cmake)
