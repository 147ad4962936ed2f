# The spectrum analyser and the parallel loop it runs on.
add_executable(analysis_kiss_test
  ${CMAKE_CURRENT_LIST_DIR}/KissSizingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KissTransformTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArrayAllocations.cpp)
target_include_directories(analysis_kiss_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(analysis_kiss_test PRIVATE analysis GTest::gtest_main)
gtest_discover_tests(analysis_kiss_test TEST_PREFIX analysis. DISCOVERY_TIMEOUT 60)

add_executable(analysis_parallel_for_test ${CMAKE_CURRENT_LIST_DIR}/ParallelForTest.cpp)
target_link_libraries(analysis_parallel_for_test PRIVATE concurrency GTest::gtest_main)
gtest_discover_tests(analysis_parallel_for_test TEST_PREFIX analysis. DISCOVERY_TIMEOUT 60)
