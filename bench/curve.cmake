# A whole curve drawn into the plot's picture, for 331 and 3840 columns.
if(TARGET plotnik_window)
  add_executable(plotnik_curve_bench curve_bench.cpp)
  target_link_libraries(plotnik_curve_bench PRIVATE plotnik_window benchmark::benchmark)
  plotnik_warnings(plotnik_curve_bench)
  # Beside it, the scale drawn with the axes (ticks, numbers, grid) over 20
  # ranges at ratios 1 and 2.
  add_executable(plotnik_scale_bench scale_bench.cpp)
  target_link_libraries(plotnik_scale_bench PRIVATE plotnik_window benchmark::benchmark)
  plotnik_warnings(plotnik_scale_bench)
endif()
