# The page around the game in a browser: web/shell.html as Emscripten's page, web/pre.js in
# front of the game's script, and beside them the web app manifest and the icons, rasterised
# from their SVG sources.

set(ROLL_WEB_DIR ${ROLL_ROOT}/web)

# roll_web_page(target outdir): `target` is the game's executable, linked into `outdir`.
function(roll_web_page target outdir)
  target_link_options(${target} PRIVATE "SHELL:--shell-file ${ROLL_WEB_DIR}/shell.html"
                      "SHELL:--pre-js ${ROLL_WEB_DIR}/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ROLL_WEB_DIR}/shell.html ${ROLL_WEB_DIR}/pre.js)

  set(files ${outdir}/manifest.webmanifest)
  add_custom_command(OUTPUT ${outdir}/manifest.webmanifest
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
                     COMMAND ${CMAKE_COMMAND} -E copy ${ROLL_WEB_DIR}/manifest.webmanifest ${outdir}/
                     DEPENDS ${ROLL_WEB_DIR}/manifest.webmanifest
                     VERBATIM)
  # The home-screen icons: the game's icon at the sizes phones ask for, and one drawn to the
  # edges for launchers that cut icons to their own shape.
  foreach(icon "180;${ROLL_ROOT}/dist/rollrace.svg;icon-180.png" "192;${ROLL_ROOT}/dist/rollrace.svg;icon-192.png"
          "512;${ROLL_ROOT}/dist/rollrace.svg;icon-512.png"
          "512;${ROLL_WEB_DIR}/icon_maskable.svg;icon-maskable-512.png")
    list(GET icon 0 size)
    list(GET icon 1 source)
    list(GET icon 2 name)
    add_custom_command(OUTPUT ${outdir}/${name}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
                       COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
                               --output=${outdir}/${name} ${source}
                       DEPENDS ${source}
                       COMMENT "Web icon ${name}"
                       VERBATIM)
    list(APPEND files ${outdir}/${name})
  endforeach()
  add_custom_target(roll_web_page ALL DEPENDS ${files})
  add_dependencies(${target} roll_web_page)
endfunction()
