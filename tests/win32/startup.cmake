# The process start-up that calls WinMain.
add_executable(win32_startup_probe $<TARGET_OBJECTS:win32_startup> ${CMAKE_CURRENT_LIST_DIR}/StartupProbe.cpp)
target_link_libraries(win32_startup_probe PRIVATE win32)
add_test(NAME win32.startup COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/startup.sh $<TARGET_FILE:win32_startup_probe>)
