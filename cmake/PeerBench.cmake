# nembrill_peer_bench: our kernels beside libyuv, swscale and OpenCV, built only where their
# development packages are installed (scripts/install-deps.sh --peers).
if(TARGET nembrill_bench)
  find_path(NEMBRILL_OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
  find_library(NEMBRILL_OPENCV_CORE opencv_core)
  find_library(NEMBRILL_OPENCV_IMGPROC opencv_imgproc)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(NEMBRILL_FFMPEG QUIET IMPORTED_TARGET libswscale libavutil)
  endif()
  find_path(NEMBRILL_LIBYUV_INCLUDE libyuv.h)
  find_library(NEMBRILL_LIBYUV_LIBRARY yuv)
  if(NEMBRILL_OPENCV_INCLUDE AND NEMBRILL_OPENCV_CORE AND NEMBRILL_OPENCV_IMGPROC AND NEMBRILL_FFMPEG_FOUND
     AND NEMBRILL_LIBYUV_INCLUDE AND NEMBRILL_LIBYUV_LIBRARY)
    file(GLOB NEMBRILL_PEER_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/peers/*.cpp)
    add_executable(nembrill_peer_bench ${NEMBRILL_PEER_BENCH_SOURCES})
    target_include_directories(nembrill_peer_bench PRIVATE ${NEMBRILL_OPENCV_INCLUDE} ${NEMBRILL_LIBYUV_INCLUDE})
    target_link_libraries(nembrill_peer_bench PRIVATE nembrill_core ${NEMBRILL_OPENCV_IMGPROC} ${NEMBRILL_OPENCV_CORE}
                          PkgConfig::NEMBRILL_FFMPEG
                          ${NEMBRILL_LIBYUV_LIBRARY})
    nembrill_warnings(nembrill_peer_bench)
  else()
    message(STATUS "nembrill_peer_bench not built: libyuv, swscale/avutil or OpenCV development files missing")
  endif()
endif()
