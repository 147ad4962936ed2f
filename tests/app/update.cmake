# The update hook's beat detection, fed by a stand-in track.
add_executable(update_test ${CMAKE_CURRENT_LIST_DIR}/update_test.cpp)
target_link_libraries(update_test PRIVATE vorlane GTest::gtest_main)
gtest_discover_tests(update_test TEST_PREFIX update. DISCOVERY_TIMEOUT 30)
# The beat detection's arithmetic on its own.
add_executable(beat_math_test ${CMAKE_CURRENT_LIST_DIR}/beat_math_test.cpp)
target_link_libraries(beat_math_test PRIVATE vorlane GTest::gtest_main)
gtest_discover_tests(beat_math_test TEST_PREFIX beat. DISCOVERY_TIMEOUT 30)
