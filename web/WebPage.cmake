# The page around the game in a browser: web/shell.html as Emscripten's page, web/pre.js ahead
# of the game's script, and beside them the web app manifest and the home-screen icons,
# rasterised from their SVG sources.

# roll_web_page_files(target outdir): puts them in `outdir`, the folder of the page, before
# `target` (the game) is linked.
function(roll_web_page_files target outdir)
  set(web ${ROLL_ROOT}/web)
  set(files ${outdir}/manifest.webmanifest)
  add_custom_command(OUTPUT ${outdir}/manifest.webmanifest
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
                     COMMAND ${CMAKE_COMMAND} -E copy ${web}/manifest.webmanifest ${outdir}/
                     DEPENDS ${web}/manifest.webmanifest
                     VERBATIM)
  # The game's icon at the sizes phones ask for, and one drawn to the edges for launchers that
  # cut icons to a shape of their own.
  foreach(icon "180;${ROLL_ROOT}/dist/rollrace.svg;icon-180.png" "192;${ROLL_ROOT}/dist/rollrace.svg;icon-192.png"
          "512;${ROLL_ROOT}/dist/rollrace.svg;icon-512.png" "512;${web}/icon_maskable.svg;icon-maskable-512.png")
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
  add_custom_target(roll_web_page_files DEPENDS ${files})
  add_dependencies(${target} roll_web_page_files)
endfunction()

# roll_web_page(target outdir): links `target` (the game, into `outdir`) with the page's shell
# and script, and puts the manifest and icons beside it.
function(roll_web_page target outdir)
  set(web ${ROLL_ROOT}/web)
  # As one option each: the link line keeps an option once, which would drop a second --pre-js.
  target_link_options(${target} PRIVATE "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js)
  roll_web_page_files(${target} ${outdir})
endfunction()
