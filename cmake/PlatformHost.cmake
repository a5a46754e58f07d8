# Hosts built for the platform's own compiler ABI, the way Windows video applications are
# built: clang for i686-pc-windows-msvc, linked by lld-link against msvcrt.dll, with the
# Windows SDK headers and import libraries of wine's development package. Such a host
# catches C++ exceptions only in the platform's model, so it proves what the DLL raises.
#
# nembrill_platform_host(<name> SOURCES <files> [INCLUDES <dirs>] [LIBRARIES <libs>]
#                        [DEPENDS <targets or files>])
# builds ${CMAKE_BINARY_DIR}/<name>.exe as target <name>;
# nembrill_platform_object(<source> <variable> [INCLUDES <dirs>]) the rule for one object,
# whose path it stores in <variable>.

set(NEMBRILL_WINE_SDK /usr/include/wine/wine CACHE PATH "Windows SDK headers of wine's development package")
set(NEMBRILL_WINE_LIBS /usr/lib/i386-linux-gnu/wine/i386-windows CACHE PATH "Windows import libraries of wine")
find_program(NEMBRILL_HOST_CXX NAMES clang++ clang++-14 REQUIRED)
find_program(NEMBRILL_HOST_LINK NAMES lld-link lld-link-14 REQUIRED)
find_program(NEMBRILL_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
if(NOT EXISTS ${NEMBRILL_WINE_SDK}/windows/windows.h OR NOT EXISTS ${NEMBRILL_WINE_LIBS}/libmsvcrt.a)
  message(FATAL_ERROR "platform hosts need libwine-dev:i386 (scripts/install-deps.sh installs it)")
endif()

set(NEMBRILL_HOST_SDK_DIR ${CMAKE_BINARY_DIR}/platform-sdk)

# wine's winnt.h defines some interlocked helpers that clang already has as builtins on
# i386; a copy that declares them instead comes first on the include path.
file(READ ${NEMBRILL_WINE_SDK}/windows/winnt.h _nembrill_winnt)
set(_nembrill_builtins_guard "#ifndef __i386__\n\n#pragma intrinsic(_InterlockedAnd64)")
string(FIND "${_nembrill_winnt}" "${_nembrill_builtins_guard}" _nembrill_guard_at)
if(_nembrill_guard_at GREATER -1)
  string(REPLACE "${_nembrill_builtins_guard}"
         "#if !defined(__i386__) || defined(__clang__)\n\n#pragma intrinsic(_InterlockedAnd64)"
         _nembrill_winnt "${_nembrill_winnt}")
  file(CONFIGURE OUTPUT ${NEMBRILL_HOST_SDK_DIR}/include/winnt.h CONTENT "${_nembrill_winnt}" @ONLY)
endif()

# msvcrt.dll's C++ entry points, which wine's import library leaves out.
set(NEMBRILL_HOST_CXXRT_LIB ${NEMBRILL_HOST_SDK_DIR}/msvcrt-cxx.lib)
file(CONFIGURE OUTPUT ${NEMBRILL_HOST_SDK_DIR}/msvcrt-cxx.def CONTENT
"LIBRARY msvcrt.dll
EXPORTS
??2@YAPAXI@Z
??3@YAXPAX@Z
")
add_custom_command(OUTPUT ${NEMBRILL_HOST_CXXRT_LIB}
  COMMAND ${NEMBRILL_DLLTOOL} -m i386 -d ${NEMBRILL_HOST_SDK_DIR}/msvcrt-cxx.def -l ${NEMBRILL_HOST_CXXRT_LIB}
  DEPENDS ${NEMBRILL_HOST_SDK_DIR}/msvcrt-cxx.def)

set(NEMBRILL_HOST_CXXFLAGS
  --target=i686-pc-windows-msvc -fms-extensions -fms-compatibility -fno-threadsafe-statics
  -fexceptions -fcxx-exceptions -std=c++11 -O1 -Wall -Wextra
  -nostdinc -isystem ${NEMBRILL_HOST_SDK_DIR}/include
  -isystem ${NEMBRILL_WINE_SDK}/msvcrt -isystem ${NEMBRILL_WINE_SDK}/windows -D_MSVCR_VER=0)
set(NEMBRILL_HOST_SYSTEM_LIBS
  ${NEMBRILL_HOST_CXXRT_LIB} ${NEMBRILL_WINE_LIBS}/libwinecrt0.a ${NEMBRILL_WINE_LIBS}/libmsvcrt.a
  ${NEMBRILL_WINE_LIBS}/libkernel32.a ${NEMBRILL_WINE_LIBS}/libuser32.a ${NEMBRILL_WINE_LIBS}/libversion.a)

function(nembrill_platform_object source out_object)
  cmake_parse_arguments(ARG "" "" "INCLUDES" ${ARGN})
  get_filename_component(name ${source} NAME)
  set(object ${CMAKE_BINARY_DIR}/platform-hosts/${name}.obj)
  set(include_flags)
  foreach(dir ${ARG_INCLUDES})
    list(APPEND include_flags -I${dir})
  endforeach()
  add_custom_command(OUTPUT ${object}
    COMMAND ${NEMBRILL_HOST_CXX} ${NEMBRILL_HOST_CXXFLAGS} ${include_flags} -MD -MF ${object}.d
            -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Building platform-ABI host object ${name}.obj"
    VERBATIM)
  set(${out_object} ${object} PARENT_SCOPE)
endfunction()

# The C runtime's static part that a host links: atexit and type_info's virtual table.
set(NEMBRILL_HOST_RUNTIME_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../tests/hosts/platform/HostRuntime.cpp)
nembrill_platform_object(${NEMBRILL_HOST_RUNTIME_SOURCE} NEMBRILL_HOST_RUNTIME_OBJECT)

function(nembrill_platform_host name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;LIBRARIES;DEPENDS" ${ARGN})
  set(objects)
  foreach(source ${ARG_SOURCES})
    nembrill_platform_object(${source} object INCLUDES ${ARG_INCLUDES})
    list(APPEND objects ${object})
  endforeach()
  set(exe ${CMAKE_BINARY_DIR}/${name}.exe)
  add_custom_command(OUTPUT ${exe}
    COMMAND ${NEMBRILL_HOST_LINK} /nologo /safeseh:no /subsystem:console /entry:mainCRTStartup /nodefaultlib
            /out:${exe} ${objects} ${NEMBRILL_HOST_RUNTIME_OBJECT} ${ARG_LIBRARIES} ${NEMBRILL_HOST_SYSTEM_LIBS}
    DEPENDS ${objects} ${NEMBRILL_HOST_RUNTIME_OBJECT} ${ARG_LIBRARIES} ${NEMBRILL_HOST_SYSTEM_LIBS} ${ARG_DEPENDS}
    COMMENT "Linking platform-ABI host ${name}.exe"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${exe})
endfunction()
