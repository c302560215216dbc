# The app as libmain.so, the library SDL's Android activity loads before
# calling SDL_main with the activity's arguments. The window front end is
# linked in (desktop_linked.cpp) and the default content folder is "content",
# which on Android is the one in the app's assets.
if(NOT TARGET ds_sdl)
  message(FATAL_ERROR "DS_APP_LIBRARY needs SDL2, SDL2_ttf, SDL2_image and SDL2_mixer (found with pkg-config)")
endif()
set(here ${CMAKE_CURRENT_LIST_DIR})
add_library(main SHARED ${app_sources} ${here}/desktop.cpp ${here}/desktop_script.cpp ${here}/desktop_linked.cpp)
target_include_directories(main PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(main PRIVATE DS_VERSION="${PROJECT_VERSION}" DS_DEFAULT_CONTENT="content"
                           DS_HAVE_SDL=1 DS_APP_LIBRARY=1)
if(NOT ANDROID)
  # SDL_main.h renames main to SDL_main on Android by itself; elsewhere it is asked to.
  target_compile_definitions(main PRIVATE SDL_MAIN_NEEDED)
endif()
# The book's recognition stays in its own modules (vision.cmake), as on the desktop.
set(main_modules ${ds_modules})
list(REMOVE_ITEM main_modules ds_vision ds_capture)
ds_link_modules(main ${main_modules} ${ds_layers})
if(TARGET dailysteps-vision)
  add_dependencies(main dailysteps-vision dailysteps-capture)
endif()
target_link_libraries(main PRIVATE PkgConfig::SDL2ALL ${CMAKE_DL_LIBS})
# Only SDL_main and native methods are exported (app_library.map); every
# library it needs is named at link time.
target_link_options(main PRIVATE -Wl,--version-script=${here}/app_library.map -Wl,-z,defs)
set_target_properties(main PROPERTIES LINK_DEPENDS ${here}/app_library.map)

if(ANDROID)
  return()
endif()
# On the desktop: the library's exports and the libraries it needs, then
# runs through SDL_main, loaded as the activity loads it, headless and in a
# window. The runs' working folder holds content/ as the assets do; the
# window run reads it through SDL's file opener, as a tablet does.
add_executable(load-app-library ${here}/load_app_library.cpp)
target_link_libraries(load-app-library PRIVATE ${CMAKE_DL_LIBS})
find_program(DS_READELF NAMES ${CMAKE_READELF} readelf REQUIRED)
add_test(NAME app_library_links
         COMMAND ${CMAKE_COMMAND} -DREADELF=${DS_READELF} -DLIBRARY=$<TARGET_FILE:main>
                 -P ${here}/check_app_library.cmake)
set(run ${CMAKE_BINARY_DIR}/app-library-run)
foreach(dir ${run}/headless ${run}/window)
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/content ${dir}/content SYMBOLIC)
endforeach()
add_test(NAME app_library_playscript
         COMMAND load-app-library $<TARGET_FILE:main> --headless --data-dir ${run}/headless/data
                 --script ${CMAKE_SOURCE_DIR}/tests/playscripts/app_library.play)
set_tests_properties(app_library_playscript PROPERTIES WORKING_DIRECTORY ${run}/headless TIMEOUT 300
                     PASS_REGULAR_EXPRESSION "playscript passed")
find_program(XVFB Xvfb)
if(XVFB)
  add_test(NAME app_library_window_xvfb
           COMMAND ${DS_WITH_XVFB} ${CMAKE_COMMAND} -E env
                   DAILYSTEPS_WINDOW_SCRIPT=${CMAKE_SOURCE_DIR}/tests/playscripts/app_library.play
                   $<TARGET_FILE:load-app-library> $<TARGET_FILE:main> --data-dir ${run}/window/data)
  set_tests_properties(app_library_window_xvfb PROPERTIES WORKING_DIRECTORY ${run}/window TIMEOUT 300
                       PASS_REGULAR_EXPRESSION "window playscript passed")
endif()
