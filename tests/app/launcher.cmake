# The launcher: its dialog procedure on the real dialog 101 without a window, and WinMain with the
# kit's launch replaced.
add_executable(launcher_dialog_test
  ${CMAKE_CURRENT_LIST_DIR}/LauncherDialogTest.cpp
  ${PROJECT_SOURCE_DIR}/app/LauncherDialog.cpp
  ${PROJECT_SOURCE_DIR}/app/Resolutions.cpp)
target_include_directories(launcher_dialog_test PRIVATE ${PROJECT_SOURCE_DIR}/app)
target_link_libraries(launcher_dialog_test PRIVATE win32 GTest::gtest_main)
sunmaze_add_resource_table(launcher_dialog_test ${PROJECT_SOURCE_DIR}/resources/resources.list)
gtest_discover_tests(launcher_dialog_test TEST_PREFIX launcher.)

# The real launcher in a window, with a WinMain that reports how it ended.
add_executable(launcher_probe $<TARGET_OBJECTS:win32_startup>
  ${CMAKE_CURRENT_LIST_DIR}/LauncherProbe.cpp
  ${PROJECT_SOURCE_DIR}/app/LauncherDialog.cpp
  ${PROJECT_SOURCE_DIR}/app/Resolutions.cpp)
target_include_directories(launcher_probe PRIVATE ${PROJECT_SOURCE_DIR}/app)
target_link_libraries(launcher_probe PRIVATE win32)
sunmaze_add_resource_table(launcher_probe ${PROJECT_SOURCE_DIR}/resources/resources.list)
sunmaze_display_test(NAME launcher.window SIZE 1024x768 WM
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/launcher-window.sh $<TARGET_FILE:launcher_probe>)

add_executable(launcher_winmain_test ${CMAKE_CURRENT_LIST_DIR}/LauncherWinMainTest.cpp)
target_link_libraries(launcher_winmain_test PRIVATE vorlane GTest::gtest_main)
sunmaze_add_resource_table(launcher_winmain_test ${PROJECT_SOURCE_DIR}/resources/resources.list)
gtest_discover_tests(launcher_winmain_test TEST_PREFIX launcher.)

# The real program less its dialog template, and what the program does when the launcher cannot open.
add_executable(launcher_without_dialog $<TARGET_OBJECTS:win32_startup>)
target_link_libraries(launcher_without_dialog PRIVATE vorlane)
sunmaze_add_resource_table(launcher_without_dialog ${PROJECT_SOURCE_DIR}/resources/resources.list EXCLUDE 101)
add_test(NAME launcher.cannot_open
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/launcher-exit.sh $<TARGET_FILE:sunmaze> $<TARGET_FILE:launcher_without_dialog>)
