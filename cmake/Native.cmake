# Native Linux build: the benchmarks of the portable core.
if(NEMBRILL_BENCH AND NOT NEMBRILL_SANITIZE)
  find_package(benchmark REQUIRED)
  file(GLOB NEMBRILL_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  add_executable(nembrill_bench ${NEMBRILL_BENCH_SOURCES})
  target_link_libraries(nembrill_bench PRIVATE nembrill_core benchmark::benchmark)
  nembrill_warnings(nembrill_bench)
endif()
include(cmake/FilterBench.cmake)
include(cmake/PeerBench.cmake)

add_test(NAME tier_objects_are_safe_on_any_processor
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DTIERS=${NEMBRILL_TIER_ALTERNATIVES}"
          "-DOBJECTS=$<TARGET_OBJECTS:nembrill_core>"
          -P ${PROJECT_SOURCE_DIR}/tests/CheckTierSymbols.cmake)
