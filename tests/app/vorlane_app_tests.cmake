# The application object's own operations, without a window.
add_executable(vorlane_app_unit_tests ${CMAKE_CURRENT_LIST_DIR}/vorlane_app_test.cpp)
target_link_libraries(vorlane_app_unit_tests PRIVATE vorlane GTest::gtest_main)
gtest_discover_tests(vorlane_app_unit_tests TEST_PREFIX "vorlane_app." DISCOVERY_TIMEOUT 30)

add_executable(vorlane_app_display_tests ${CMAKE_CURRENT_LIST_DIR}/vorlane_app_display_test.cpp)
target_link_libraries(vorlane_app_display_tests PRIVATE vorlane GTest::gtest_main)
# The set-up hook loads the font; the soundtrack is never played here.
sunmaze_add_resource_table(vorlane_app_display_tests ${PROJECT_SOURCE_DIR}/resources/resources.list EXCLUDE 130)
sunmaze_display_test(NAME vorlane_app.display SIZE 640x480 COMMAND $<TARGET_FILE:vorlane_app_display_tests>)
