# The real demo (without its soundtrack, which these tests do not play) on virtual displays.
add_executable(draw_display_test ${CMAKE_CURRENT_LIST_DIR}/draw_display_test.cpp)
target_link_libraries(draw_display_test PRIVATE vorlane GTest::gtest_main)
target_include_directories(draw_display_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
sunmaze_add_resource_table(draw_display_test ${PROJECT_SOURCE_DIR}/resources/resources.list EXCLUDE 130)
sunmaze_display_test(NAME draw.display.640x480 SIZE 640x480
  COMMAND $<TARGET_FILE:draw_display_test> --gtest_filter=-*Mirrored*:*Panel*:*Scaled*)
sunmaze_display_test(NAME draw.display.1280x720 SIZE 1280x720
  COMMAND $<TARGET_FILE:draw_display_test> --gtest_filter=*Mirrored*:*Panel*)
# Sizes the display lacks, shown scaled over its whole output.
sunmaze_display_test(NAME draw.display.scaled SIZE 1920x1080
  COMMAND $<TARGET_FILE:draw_display_test> --gtest_filter=*Scaled*)
