# The application shell (error box, application object, entry routine) and
# the plotnik program. Included from app/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(plotnik_shell STATIC application.cpp error_display.cpp)
target_include_directories(plotnik_shell PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(plotnik_shell PUBLIC Qt6::Widgets plotnik::engine)
plotnik_warnings(plotnik_shell)

set(plotnik_sources main.cpp)
if(WIN32)
  # The icon MAINICON and the manifest asking for common controls 6.
  enable_language(RC)
  list(APPEND plotnik_sources ${PROJECT_SOURCE_DIR}/resources/plotnik.rc)
endif()
add_executable(plotnik WIN32 ${plotnik_sources})
if(WIN32)
  # The resource script names its icon and manifest relative to resources/.
  target_include_directories(plotnik PRIVATE ${PROJECT_SOURCE_DIR}/resources)
endif()
target_link_libraries(plotnik PRIVATE plotnik_window plotnik_shell)
plotnik_warnings(plotnik)

install(TARGETS plotnik RUNTIME DESTINATION bin)
if(UNIX AND NOT APPLE)
  include(${PROJECT_SOURCE_DIR}/resources/desktop_integration.cmake)
endif()
