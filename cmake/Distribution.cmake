# What a host developer gets: NembrillV2.dll with its version resource and the runtime DLLs
# it needs, stripped in release builds (the unstripped copies stay in unstripped/), the
# import libraries for both compiler ABIs with the module-definition file, and the host
# header. `cmake --install` lays them out in bin/, lib/ and include/.

set(NEMBRILL_DEF ${PROJECT_SOURCE_DIR}/frame/NembrillV2.def)
set(NEMBRILL_UNSTRIPPED_DIR ${CMAKE_BINARY_DIR}/unstripped)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  set(NEMBRILL_STRIP ON)
else()
  set(NEMBRILL_STRIP OFF)
endif()

# The version resource, from the project's version.
configure_file(${PROJECT_SOURCE_DIR}/frame/NembrillV2.rc.in ${CMAKE_BINARY_DIR}/NembrillV2.rc @ONLY)
target_sources(NembrillV2 PRIVATE ${CMAKE_BINARY_DIR}/NembrillV2.rc)

# Import library for hosts of the platform's compiler, made from the .def.
find_program(NEMBRILL_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
set(NEMBRILL_IMPORT_LIB ${CMAKE_BINARY_DIR}/NembrillV2.lib)
add_custom_command(OUTPUT ${NEMBRILL_IMPORT_LIB}
  COMMAND ${NEMBRILL_DLLTOOL} -m i386 -d ${NEMBRILL_DEF} -l ${NEMBRILL_IMPORT_LIB}
  DEPENDS ${NEMBRILL_DEF}
  COMMENT "Making NembrillV2.lib from NembrillV2.def")
add_custom_target(NembrillV2_import_lib ALL DEPENDS ${NEMBRILL_IMPORT_LIB})

if(NEMBRILL_STRIP)
  add_custom_command(TARGET NembrillV2 POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NEMBRILL_UNSTRIPPED_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:NembrillV2> ${NEMBRILL_UNSTRIPPED_DIR}
    COMMAND ${CMAKE_STRIP} --strip-unneeded $<TARGET_FILE:NembrillV2>
    VERBATIM)
endif()

# The runtime DLLs beside NembrillV2.dll, found where the compiler keeps them.
set(NEMBRILL_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE source OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${source}" OR NOT EXISTS "${source}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  get_filename_component(source ${source} REALPATH)
  set(shipped ${CMAKE_BINARY_DIR}/${dll})
  if(NEMBRILL_STRIP)
    add_custom_command(OUTPUT ${shipped}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${NEMBRILL_UNSTRIPPED_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${NEMBRILL_UNSTRIPPED_DIR}/${dll}
      COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${shipped} ${source}
      DEPENDS ${source} VERBATIM)
  else()
    add_custom_command(OUTPUT ${shipped} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${shipped}
      DEPENDS ${source} VERBATIM)
  endif()
  list(APPEND NEMBRILL_RUNTIME_DLLS ${shipped})
endforeach()
add_custom_target(NembrillV2_runtime ALL DEPENDS ${NEMBRILL_RUNTIME_DLLS})
add_dependencies(NembrillV2 NembrillV2_runtime)

install(TARGETS NembrillV2 RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES ${NEMBRILL_RUNTIME_DLLS} DESTINATION bin)
install(FILES ${NEMBRILL_IMPORT_LIB} ${NEMBRILL_DEF} DESTINATION lib)
install(FILES ${PROJECT_SOURCE_DIR}/include/NembrillV2.h DESTINATION include)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/nembrill DESTINATION include)
