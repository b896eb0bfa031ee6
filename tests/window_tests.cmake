# Window tests: the real widgets driven offscreen, the plot read back as
# pixels. Included from tests/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

# What the Qt tests share (test_support.h; window_support.h adds the main
# window's fixture).
add_library(plotnik_test_support STATIC test_support.cpp)
target_link_libraries(plotnik_test_support PUBLIC Qt6::Widgets Qt6::Test GTest::gtest)
plotnik_warnings(plotnik_test_support)

function(plotnik_window_test name)
  plotnik_test(${name} SOURCES ${name}.cpp LIBS plotnik_window plotnik_shell plotnik_test_support)
endfunction()

plotnik_window_test(main_window_test)

# The error display alone, without a window.
plotnik_test(error_display_test SOURCES error_display_test.cpp LIBS plotnik_window plotnik_test_support)
# Where the program's windows open, and its Windows-1250 conversion.
plotnik_test(window_placement_test SOURCES window_placement_test.cpp LIBS plotnik_window plotnik_test_support)
plotnik_test(text_codec_test SOURCES text_codec_test.cpp LIBS plotnik_window)
# The axis scale's ticks and labels.
plotnik_test(axis_scale_test SOURCES axis_scale_test.cpp LIBS plotnik_window)

# Help window, key map, zoom and compact mode.
plotnik_test(help_window_test SOURCES help_window_test.cpp LIBS plotnik_window plotnik::engine_internals plotnik_test_support)
plotnik_window_test(keys_test)

# For scripts/e2e.sh: a close request as a window manager's close box sends it.
# Required: without it the end-to-end test could not close the window that way.
find_package(X11 REQUIRED)
add_executable(plotnik_close_window e2e/close_window.cpp)
target_link_libraries(plotnik_close_window PRIVATE X11::X11)
plotnik_warnings(plotnik_close_window)
plotnik_window_test(history_file_test)
plotnik_window_test(plot_view_test)
plotnik_window_test(compute_test)
plotnik_window_test(app_shell_test)
target_compile_definitions(app_shell_test PRIVATE PLOTNIK_PATH="$<TARGET_FILE:plotnik>")
add_dependencies(app_shell_test plotnik)
plotnik_window_test(locale_test)

# A window that computes and is killed at once, for the history test.
add_executable(plotnik_history_kill_child history_kill_child.cpp)
target_link_libraries(plotnik_history_kill_child PRIVATE plotnik_window plotnik_shell)
plotnik_warnings(plotnik_history_kill_child)
target_compile_definitions(history_file_test
  PRIVATE PLOTNIK_HISTORY_KILL_PATH="$<TARGET_FILE:plotnik_history_kill_child>")
add_dependencies(history_file_test plotnik_history_kill_child)

# The plot drawn for a scaled screen, and its keyboard trace, wheel and
# accessible point.
plotnik_window_test(plot_hidpi_test)
plotnik_window_test(plot_navigation_test)
# What is painted over the picture, into a plain image: no widget.
plotnik_test(plot_overlay_test SOURCES plot_overlay_test.cpp LIBS plotnik_window)
# Saving and copying the plot: SVG, PNG, the value table, the clipboard.
plotnik_test(plot_export_test SOURCES plot_export_test.cpp LIBS plotnik_window plotnik_test_support)
# The plot's scale: its layout, colours and pixels, in the SVG and on the
# page (pdftotext -bbox), and its toggle in the main window.
plotnik_window_test(plot_scale_test)
# The one geometry every medium draws, and the captions and number texts.
plotnik_test(plot_geometry_test SOURCES plot_geometry_test.cpp LIBS plotnik_window plotnik_test_support)
plotnik_test(plot_caption_test SOURCES plot_caption_test.cpp LIBS plotnik_window plotnik_test_support)
plotnik_window_test(plot_save_test)
# The answers about the plotted function: menu, panel, marks.
plotnik_window_test(plot_analysis_test)
plotnik_window_test(plot_derivative_test)
# Qt's own texts in Polish; a binary of its own, since the catalogue, once
# installed, stays for the process.
plotnik_test(translations_test SOURCES translations_test.cpp LIBS plotnik_window plotnik_test_support)
target_compile_definitions(plot_save_test PRIVATE PLOTNIK_EVAL_PATH="$<TARGET_FILE:plotnik-eval>")
add_dependencies(plot_save_test plotnik-eval)
