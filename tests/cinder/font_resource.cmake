# The real resource list (less the soundtrack, which this test does not need), and the same list
# without the font.
add_executable(font_resource_test ${CMAKE_CURRENT_LIST_DIR}/font_resource_test.cpp)
target_link_libraries(font_resource_test PRIVATE cinder GTest::gtest_main)
target_compile_definitions(font_resource_test PRIVATE SUNMAZE_FONT_FILE="${PROJECT_SOURCE_DIR}/resources/fonts/Go-Regular.ttf")
sunmaze_add_resource_table(font_resource_test ${PROJECT_SOURCE_DIR}/resources/resources.list EXCLUDE 130)
gtest_discover_tests(font_resource_test TEST_PREFIX "font.")

add_executable(font_resource_missing_test ${CMAKE_CURRENT_LIST_DIR}/font_resource_test.cpp)
target_link_libraries(font_resource_missing_test PRIVATE cinder GTest::gtest_main)
target_compile_definitions(font_resource_missing_test PRIVATE SUNMAZE_WITHOUT_FONT)
sunmaze_add_resource_table(font_resource_missing_test ${PROJECT_SOURCE_DIR}/resources/resources.list EXCLUDE 128 130)
gtest_discover_tests(font_resource_missing_test TEST_PREFIX "font.missing.")
