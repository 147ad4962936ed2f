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
