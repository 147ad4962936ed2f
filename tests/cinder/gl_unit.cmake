add_executable(gl_arithmetic_test ${CMAKE_CURRENT_LIST_DIR}/gl_arithmetic_test.cpp)
target_link_libraries(gl_arithmetic_test PRIVATE cinder GTest::gtest_main)
gtest_discover_tests(gl_arithmetic_test TEST_PREFIX "gl.")

add_executable(params_color_test ${CMAKE_CURRENT_LIST_DIR}/params_color_test.cpp)
target_link_libraries(params_color_test PRIVATE cinder GTest::gtest_main)
gtest_discover_tests(params_color_test TEST_PREFIX "params.")
