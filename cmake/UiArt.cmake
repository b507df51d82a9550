# UI art: every SVG under content/ui/svg is rasterised by rsvg-convert, at twice its size (the
# sprites say "pixelsPerUnit": 200), into a PNG of the same name under the generated content
# folder (content path ui/NAME.png). The
# game searches that folder after its content folder; an install puts the PNGs beside the rest
# of the content.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found (Debian package librsvg2-bin; scripts/bootstrap installs it)")
endif()

set(ROLL_GENERATED_CONTENT_DIR ${CMAKE_BINARY_DIR}/generated-content)
file(GLOB ui_svgs CONFIGURE_DEPENDS ${ROLL_ROOT}/content/ui/svg/*.svg)
set(ui_pngs)
foreach(svg ${ui_svgs})
  get_filename_component(name ${svg} NAME_WE)
  set(png ${ROLL_GENERATED_CONTENT_DIR}/ui/${name}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${ROLL_GENERATED_CONTENT_DIR}/ui
                     COMMAND ${RSVG_CONVERT} --format=png --zoom=2 --output=${png} ${svg}
                     DEPENDS ${svg}
                     COMMENT "UI art ${name}.png"
                     VERBATIM)
  list(APPEND ui_pngs ${png})
endforeach()
add_custom_target(roll_ui_art ALL DEPENDS ${ui_pngs})
install(DIRECTORY ${ROLL_GENERATED_CONTENT_DIR}/ DESTINATION share/rollrace/content)
