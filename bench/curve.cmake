# A whole curve drawn into the plot's picture, for 331 and 3840 columns.
if(TARGET plotnik_window)
  add_executable(plotnik_curve_bench curve_bench.cpp)
  target_link_libraries(plotnik_curve_bench PRIVATE plotnik_window benchmark::benchmark)
  plotnik_warnings(plotnik_curve_bench)
endif()
