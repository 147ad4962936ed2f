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
