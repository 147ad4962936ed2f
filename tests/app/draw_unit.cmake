add_executable(draw_arithmetic_test ${CMAKE_CURRENT_LIST_DIR}/draw_arithmetic_test.cpp)
target_link_libraries(draw_arithmetic_test PRIVATE vorlane GTest::gtest_main)
gtest_discover_tests(draw_arithmetic_test TEST_PREFIX "draw.")
