# The kit's application part: logic without a window, then the loop on a virtual display.
add_executable(cinder_app_unit_tests
  ${CMAKE_CURRENT_LIST_DIR}/app_key_translate_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_pacing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_base_test.cpp)
target_link_libraries(cinder_app_unit_tests PRIVATE cinder GTest::gtest_main)
gtest_discover_tests(cinder_app_unit_tests TEST_PREFIX "cinder_app." DISCOVERY_TIMEOUT 30)

add_executable(cinder_app_display_tests ${CMAKE_CURRENT_LIST_DIR}/app_loop_display_test.cpp)
target_link_libraries(cinder_app_display_tests PRIVATE cinder PkgConfig::X11 GTest::gtest_main)
sunmaze_display_test(NAME cinder_app.loop_display SIZE 640x480
                     COMMAND $<TARGET_FILE:cinder_app_display_tests>)
