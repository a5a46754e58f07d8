# The portable core: engine, kernels, filter and primitives, with no platform calls.
# Kernel files named *_MMX.cpp, *_SSE2.cpp, *_SSE3.cpp or *_SSSE3.cpp are compiled for
# that instruction set alone; everything else for the plain target, so the library
# still runs on a processor without MMX.

file(GLOB NEMBRILL_CORE_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/engine/*.cpp
  ${PROJECT_SOURCE_DIR}/kernels/rgb/*.cpp
  ${PROJECT_SOURCE_DIR}/kernels/yuv/*.cpp
  ${PROJECT_SOURCE_DIR}/filter/*.cpp
  ${PROJECT_SOURCE_DIR}/primitives/*.cpp)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # Hosts may call in on a stack aligned to 4 bytes only.
  set(NEMBRILL_BASE_ARCH -march=i686)
  set(NEMBRILL_SIMD_STACK -mstackrealign)
endif()

# The processor tiers, named once: the file suffixes, their compile flags and the
# alternatives of the tier-object check (tests/CheckTierSymbols.cmake).
set(NEMBRILL_TIERS MMX SSE2 SSE3 SSSE3)
set(NEMBRILL_TIER_FLAGS_MMX -mmmx -msse)
set(NEMBRILL_TIER_FLAGS_SSE2 -msse2)
set(NEMBRILL_TIER_FLAGS_SSE3 -msse3)
set(NEMBRILL_TIER_FLAGS_SSSE3 -mssse3)
string(JOIN "|" NEMBRILL_TIER_ALTERNATIVES ${NEMBRILL_TIERS})

foreach(source ${NEMBRILL_CORE_SOURCES})
  foreach(tier ${NEMBRILL_TIERS})
    if(source MATCHES "_${tier}\\.cpp$")
      set_source_files_properties(${source} PROPERTIES
        COMPILE_OPTIONS "${NEMBRILL_TIER_FLAGS_${tier}};${NEMBRILL_SIMD_STACK}")
    endif()
  endforeach()
endforeach()

function(nembrill_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

function(nembrill_sanitize target)
  if(NEMBRILL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

add_library(nembrill_core STATIC ${NEMBRILL_CORE_SOURCES})
target_include_directories(nembrill_core PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_compile_options(nembrill_core PRIVATE ${NEMBRILL_BASE_ARCH})
nembrill_warnings(nembrill_core)
nembrill_sanitize(nembrill_core)
