# Resource look-up: a small fixture table, no table at all, and the real table of sunmaze.
add_executable(win32_resource_lookup_test ${CMAKE_CURRENT_LIST_DIR}/ResourceLookupTest.cpp)
target_link_libraries(win32_resource_lookup_test PRIVATE win32 GTest::gtest_main)
sunmaze_add_resource_table(win32_resource_lookup_test ${CMAKE_CURRENT_LIST_DIR}/fixtures/resources.list)
gtest_discover_tests(win32_resource_lookup_test TEST_PREFIX win32.)

add_executable(win32_no_table_test ${CMAKE_CURRENT_LIST_DIR}/NoTableTest.cpp)
target_link_libraries(win32_no_table_test PRIVATE win32 GTest::gtest_main)
gtest_discover_tests(win32_no_table_test TEST_PREFIX win32.)

add_executable(win32_sunmaze_resources_test ${CMAKE_CURRENT_LIST_DIR}/SunmazeResourcesTest.cpp)
target_link_libraries(win32_sunmaze_resources_test PRIVATE win32 GTest::gtest_main)
sunmaze_add_resource_table(win32_sunmaze_resources_test ${PROJECT_SOURCE_DIR}/resources/resources.list)
gtest_discover_tests(win32_sunmaze_resources_test TEST_PREFIX win32.)

add_test(NAME win32.resources_regenerate
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/resources-regenerate.sh ${PROJECT_SOURCE_DIR}/resources)

# The dialog manager without a window, over the launcher's template and two broken ones.
add_executable(win32_dialog_manager_test ${CMAKE_CURRENT_LIST_DIR}/DialogManagerTest.cpp)
target_link_libraries(win32_dialog_manager_test PRIVATE win32 GTest::gtest_main)
sunmaze_add_resource_table(win32_dialog_manager_test ${CMAKE_CURRENT_LIST_DIR}/fixtures/dialogs.list)
gtest_discover_tests(win32_dialog_manager_test TEST_PREFIX win32.)

add_test(NAME win32.resources_install
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/resources-install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/resources)

add_test(NAME win32.resource_lists
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/resource-lists/check.sh ${PROJECT_SOURCE_DIR}/platform/win32)
