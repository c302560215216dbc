# The book's recognition as libdailysteps-vision.so and camera capture as
# libdailysteps-capture.so, beside the executable (or the app library),
# opened when the book first needs them (platform/ar/vision_library.h): a
# start that does not open the book maps no image library. Both are built
# from their sources alone and linked with -z defs, which shows they call
# nothing of the engine. The linked-in registrations (*_linked.cpp) and the
# synthetic test sets stay out.
if(NOT TARGET ds_vision)
  return()
endif()
get_target_property(vision_srcs ds_vision SOURCES)
list(FILTER vision_srcs EXCLUDE REGEX "(_linked|synthetic_pages)\\.cpp$")
add_library(dailysteps-vision MODULE ${vision_srcs})
target_include_directories(dailysteps-vision PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dailysteps-vision PRIVATE ds_opencv PkgConfig::SDL2IMAGE ${CMAKE_DL_LIBS})
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  target_compile_options(dailysteps-vision PRIVATE -mpopcnt)
endif()
get_target_property(capture_srcs ds_capture SOURCES)
list(FILTER capture_srcs EXCLUDE REGEX "_linked\\.cpp$")
add_library(dailysteps-capture MODULE ${capture_srcs})
target_include_directories(dailysteps-capture PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dailysteps-capture PRIVATE ds_opencv)
if(OPENCV_videoio)  # on Android the one OpenCV library holds it
  target_link_libraries(dailysteps-capture PRIVATE ${OPENCV_videoio})
endif()
foreach(m dailysteps-vision dailysteps-capture)
  set_target_properties(${m} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${m} PRIVATE -Wl,-z,defs)
endforeach()
