# The desktop front end of dailysteps, and the checks that need a display
# (each run under a virtual X server of its own, tests/support/with-xvfb,
# when Xvfb is there).
# It is a module beside the executable, loaded when a window opens or a
# headless screenshot is drawn (desktop_module.h): a headless start maps no
# SDL, font or picture library.
set_target_properties(ds_sdl PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(dailysteps-desktop MODULE ${CMAKE_CURRENT_LIST_DIR}/desktop.cpp ${CMAKE_CURRENT_LIST_DIR}/desktop_script.cpp
            ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cpp $<TARGET_OBJECTS:ds_sdl>)
set_target_properties(dailysteps-desktop PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:dailysteps>)
target_include_directories(dailysteps-desktop PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dailysteps-desktop PRIVATE PkgConfig::SDL2ALL nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
target_sources(dailysteps PRIVATE ${CMAKE_CURRENT_LIST_DIR}/desktop_module.cpp)
target_compile_definitions(dailysteps PRIVATE DS_HAVE_SDL=1 DS_DESKTOP_MODULE="dailysteps-desktop.so")
target_link_libraries(dailysteps PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(dailysteps dailysteps-desktop)

find_program(XVFB Xvfb)
if(XVFB)
  set(sdl_fixture ${CMAKE_SOURCE_DIR}/tests/fixtures/sdl)
  set(sdl_scripts ${CMAKE_SOURCE_DIR}/tests/playscripts)
  # The real window opens, takes scripted clicks and typing, and closes.
  add_test(NAME dailysteps_window_xvfb
           COMMAND ${DS_WITH_XVFB} -s 1600x900x24
                   ${CMAKE_COMMAND} -E env DAILYSTEPS_WINDOW_SCRIPT=${sdl_scripts}/sdl_window.play
                   $<TARGET_FILE:dailysteps> --content ${sdl_fixture} --data-dir ${CMAKE_BINARY_DIR}/sdl-window-data/dailysteps_window_xvfb)
  set_tests_properties(dailysteps_window_xvfb PROPERTIES TIMEOUT 300
                       PASS_REGULAR_EXPRESSION "window playscript passed")
  # Escape on the menu closes the window before the script ends.
  add_test(NAME dailysteps_window_escape_xvfb
           COMMAND ${DS_WITH_XVFB}
                   ${CMAKE_COMMAND} -E env DAILYSTEPS_WINDOW_SCRIPT=${sdl_scripts}/sdl_window_escape.play
                   $<TARGET_FILE:dailysteps> --content ${sdl_fixture} --scene Menu
                   --data-dir ${CMAKE_BINARY_DIR}/sdl-window-data/dailysteps_window_escape_xvfb)
  set_tests_properties(dailysteps_window_escape_xvfb PROPERTIES TIMEOUT 300
                       PASS_REGULAR_EXPRESSION "window closed \\(Escape on the menu\\)")
  # The window tests of the backend itself (they skip without a display).
  add_test(NAME test_platform_sdl_window_xvfb
           COMMAND ${DS_WITH_XVFB} $<TARGET_FILE:test_platform_sdl> --gtest_filter=Window*)
  set_tests_properties(test_platform_sdl_window_xvfb PROPERTIES TIMEOUT 300 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
# Without a display the app says so in one line that names --headless.
add_test(NAME dailysteps_no_display
         COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                 $<TARGET_FILE:dailysteps> --content ${CMAKE_SOURCE_DIR}/tests/fixtures/sdl)
set_tests_properties(dailysteps_no_display PROPERTIES PASS_REGULAR_EXPRESSION "no display.*--headless")
# The widget fixture's screenshots, drawn headless (no display needed).
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/sdl-shots)
add_test(NAME dailysteps_widget_screenshots
         COMMAND $<TARGET_FILE:dailysteps> --headless --content ${CMAKE_SOURCE_DIR}/tests/fixtures/sdl
                 --script ${CMAKE_SOURCE_DIR}/tests/playscripts/sdl_widgets.play
                 --data-dir ${CMAKE_BINARY_DIR}/sdl-shots/data)
set_tests_properties(dailysteps_widget_screenshots PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/sdl-shots
                     PASS_REGULAR_EXPRESSION "playscript passed")
