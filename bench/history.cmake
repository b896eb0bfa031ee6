# Loading and saving the history file "funkcje.txt".
if(TARGET plotnik_window)
  add_executable(plotnik_history_bench history_bench.cpp)
  target_link_libraries(plotnik_history_bench PRIVATE plotnik_window benchmark::benchmark)
  plotnik_warnings(plotnik_history_bench)
endif()
