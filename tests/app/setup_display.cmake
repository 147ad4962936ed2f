# The demo built with every resource but the font.
add_executable(setup_missing_font_test ${CMAKE_CURRENT_LIST_DIR}/setup_missing_font_test.cpp)
target_link_libraries(setup_missing_font_test PRIVATE vorlane GTest::gtest_main)
target_include_directories(setup_missing_font_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
sunmaze_add_resource_table(setup_missing_font_test ${PROJECT_SOURCE_DIR}/resources/resources.list EXCLUDE 128 130)
sunmaze_display_test(NAME setup.missing_font SIZE 640x480 COMMAND $<TARGET_FILE:setup_missing_font_test>)
