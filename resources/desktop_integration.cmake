# The plotnik program on a free desktop: its menu entry, its software centre
# metadata, its icons in the hicolor theme and its manual page. Included from
# app/plotnik_app.cmake. One id names the entry, the metadata and the icon.
include(GNUInstallDirs)
set(plotnik_id io.github.plotnik.plotnik)
set(plotnik_svg ${CMAKE_CURRENT_LIST_DIR}/icons/${plotnik_id}.svg)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${plotnik_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${plotnik_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${plotnik_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The bitmap sizes are rendered from the drawing, so the two never differ.
find_program(PLOTNIK_RSVG_CONVERT rsvg-convert)
if(PLOTNIK_RSVG_CONVERT)
  set(plotnik_pngs)
  foreach(size 16 32 48 64 128 256)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size})
    add_custom_command(
      OUTPUT ${dir}/${plotnik_id}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${PLOTNIK_RSVG_CONVERT} -w ${size} -h ${size} -o ${dir}/${plotnik_id}.png ${plotnik_svg}
      DEPENDS ${plotnik_svg}
      VERBATIM)
    list(APPEND plotnik_pngs ${dir}/${plotnik_id}.png)
    install(FILES ${dir}/${plotnik_id}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(plotnik_icons ALL DEPENDS ${plotnik_pngs})
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon will be installed")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/man/plotnik.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/pl/plotnik.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/pl/man1)
