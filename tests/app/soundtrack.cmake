# The soundtrack restart: with the real resources, without resource 130, and with a 130 that no
# decoder accepts.
add_executable(soundtrack_test ${CMAKE_CURRENT_LIST_DIR}/soundtrack_test.cpp)
target_link_libraries(soundtrack_test PRIVATE vorlane GTest::gtest_main)
target_include_directories(soundtrack_test PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/audio)
sunmaze_add_resource_table(soundtrack_test ${PROJECT_SOURCE_DIR}/resources/resources.list)
gtest_discover_tests(soundtrack_test TEST_PREFIX soundtrack. DISCOVERY_TIMEOUT 30)

add_executable(soundtrack_missing_test ${CMAKE_CURRENT_LIST_DIR}/soundtrack_missing_test.cpp)
target_link_libraries(soundtrack_missing_test PRIVATE vorlane GTest::gtest_main)
target_include_directories(soundtrack_missing_test PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/audio)
target_compile_definitions(soundtrack_missing_test PRIVATE SOUNDTRACK_EXPECTED_ERROR="resource")
gtest_discover_tests(soundtrack_missing_test TEST_PREFIX soundtrack.missing. DISCOVERY_TIMEOUT 30)

add_executable(soundtrack_not_audio_test ${CMAKE_CURRENT_LIST_DIR}/soundtrack_missing_test.cpp)
target_link_libraries(soundtrack_not_audio_test PRIVATE vorlane GTest::gtest_main)
target_include_directories(soundtrack_not_audio_test PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/audio)
target_compile_definitions(soundtrack_not_audio_test PRIVATE SOUNDTRACK_EXPECTED_ERROR="decoder")
sunmaze_add_resource_table(soundtrack_not_audio_test ${CMAKE_CURRENT_LIST_DIR}/fixtures/soundtrack-not-audio.list)
gtest_discover_tests(soundtrack_not_audio_test TEST_PREFIX soundtrack.not_audio. DISCOVERY_TIMEOUT 30)

# An output past the decoder's own rates (a 192 kHz device); one output per process, so a test of its own.
add_executable(soundtrack_rate_test ${CMAKE_CURRENT_LIST_DIR}/soundtrack_rate_test.cpp)
target_link_libraries(soundtrack_rate_test PRIVATE vorlane GTest::gtest_main)
target_include_directories(soundtrack_rate_test PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/tests/audio)
sunmaze_add_resource_table(soundtrack_rate_test ${PROJECT_SOURCE_DIR}/resources/resources.list)
gtest_discover_tests(soundtrack_rate_test TEST_PREFIX soundtrack.rate. DISCOVERY_TIMEOUT 30)
