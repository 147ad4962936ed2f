# The demo on a virtual display with the dummy audio driver: a restart makes the beat results move.
add_executable(soundtrack_display_test ${CMAKE_CURRENT_LIST_DIR}/soundtrack_display_test.cpp)
target_link_libraries(soundtrack_display_test PRIVATE vorlane GTest::gtest_main)
sunmaze_add_resource_table(soundtrack_display_test ${PROJECT_SOURCE_DIR}/resources/resources.list)
sunmaze_display_test(NAME soundtrack.display SIZE 640x480 COMMAND $<TARGET_FILE:soundtrack_display_test>)
