# The analyser's paths against bare KissFFT's forward and inverse transform of the same size.
add_executable(analysis_bench ${CMAKE_CURRENT_LIST_DIR}/KissBench.cpp)
# The resynthesis path needs the test-only switch that makes the next getData resynthesise.
target_include_directories(analysis_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/analysis)
target_link_libraries(analysis_bench PRIVATE analysis concurrency kissfft::kissfft benchmark::benchmark)
