add_executable(gl_context_test ${CMAKE_CURRENT_LIST_DIR}/gl_context_test.cpp)
target_link_libraries(gl_context_test PRIVATE cinder GTest::gtest_main)
target_include_directories(gl_context_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
sunmaze_display_test(NAME gl.context SIZE 640x480 COMMAND $<TARGET_FILE:gl_context_test>)

add_executable(params_shutdown_test ${CMAKE_CURRENT_LIST_DIR}/params_shutdown_test.cpp)
target_link_libraries(params_shutdown_test PRIVATE cinder PkgConfig::IMGUI GTest::gtest_main)
target_include_directories(params_shutdown_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
sunmaze_display_test(NAME params.shutdown SIZE 640x480 COMMAND $<TARGET_FILE:params_shutdown_test>)
