# The audio kit: decoders, engine and tracks by hand; the output over SDL's audio.
add_executable(audio_kit_test ${CMAKE_CURRENT_LIST_DIR}/audio_kit_test.cpp)
target_link_libraries(audio_kit_test PRIVATE cinder GTest::gtest_main)
target_include_directories(audio_kit_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
gtest_discover_tests(audio_kit_test TEST_PREFIX audio. DISCOVERY_TIMEOUT 30)

add_executable(audio_output_test ${CMAKE_CURRENT_LIST_DIR}/audio_output_test.cpp)
target_link_libraries(audio_output_test PRIVATE cinder GTest::gtest_main)
target_include_directories(audio_output_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
gtest_discover_tests(audio_output_test TEST_PREFIX audio. DISCOVERY_TIMEOUT 30)
# Where SDL has no audio driver of the asked name, the output still plays on the dummy driver.
add_test(NAME audio.output.unknown_driver COMMAND audio_output_test)
set_tests_properties(audio.output.unknown_driver PROPERTIES ENVIRONMENT SDL_AUDIODRIVER=nosuchdriver)
