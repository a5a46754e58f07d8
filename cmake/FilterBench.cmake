# The 3x3 median benchmark also runs OpenCV's medianBlur when OpenCV is installed.
if(TARGET nembrill_bench)
  find_package(OpenCV QUIET COMPONENTS core imgproc)
  if(OpenCV_FOUND)
    target_compile_definitions(nembrill_bench PRIVATE NEMBRILL_BENCH_OPENCV=1)
    target_include_directories(nembrill_bench PRIVATE ${OpenCV_INCLUDE_DIRS})
    target_link_libraries(nembrill_bench PRIVATE ${OpenCV_LIBS})
  endif()
endif()
