# Frame times of the real demo against the bare OpenGL calls of a frame; run.sh drives it.
add_executable(frame_bench ${CMAKE_CURRENT_LIST_DIR}/frame_bench.cpp)
target_link_libraries(frame_bench PRIVATE vorlane imgui::backends)
sunmaze_add_resource_table(frame_bench ${PROJECT_SOURCE_DIR}/resources/resources.list EXCLUDE 130)
