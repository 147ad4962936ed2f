# The update hook's beat detection, fed by a stand-in track.
add_executable(update_test ${CMAKE_CURRENT_LIST_DIR}/update_test.cpp)
target_link_libraries(update_test PRIVATE vorlane GTest::gtest_main)
gtest_discover_tests(update_test TEST_PREFIX update. DISCOVERY_TIMEOUT 30)
