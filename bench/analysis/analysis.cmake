# One analyser block against bare KissFFT with serial loops, and what a small parallel loop costs.
add_executable(analysis_bench ${CMAKE_CURRENT_LIST_DIR}/KissBench.cpp)
target_link_libraries(analysis_bench PRIVATE analysis concurrency kissfft::kissfft benchmark::benchmark)
target_compile_options(analysis_bench PRIVATE -ffp-contract=off)
