# roll_web_package(target): makes `target` (the game) the browser build: links it for WebGL 2
# with the packed content and the page's shell, and puts index.html, rollrace.js, rollrace.wasm
# and rollrace.data together in the build folder.
#
# The packed content (/content in the browser) is the content folder without its sources
# (scores, SVG), the UI art rasterised at build time, and the font files the fonts name, taken
# from Debian's font packages into fonts/ (where FontLocator looks first), the large ones cut
# down to the characters the game shows and a player is likely to type.
function(roll_web_package target)
  set(stage ${CMAKE_BINARY_DIR}/web-content)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS RELATIVE ${ROLL_ROOT}/content ${ROLL_ROOT}/content/*)
  list(FILTER content_files EXCLUDE REGEX "^(audio/scores/|ui/svg/|README\\.md$)")

  # The faces every font asset names: absolute paths under the system's font folder.
  set(font_files)
  file(GLOB font_assets ${ROLL_ROOT}/content/assets/fonts/*.json)
  foreach(asset ${font_assets})
    file(READ ${asset} json)
    string(JSON count LENGTH "${json}" faces)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON face GET "${json}" faces ${i})
      if(NOT face MATCHES "^/usr/share/fonts/(.+)$")
        message(FATAL_ERROR "${asset}: the face ${face} is not under /usr/share/fonts")
      endif()
      if(NOT EXISTS ${face})
        message(FATAL_ERROR "${asset}: ${face} is missing; scripts/bootstrap-web installs the font packages")
      endif()
      list(APPEND font_files ${CMAKE_MATCH_1})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES font_files)

  set(staged)
  foreach(f ${content_files})
    add_custom_command(OUTPUT ${stage}/${f} COMMAND ${CMAKE_COMMAND} -E copy ${ROLL_ROOT}/content/${f} ${stage}/${f}
                       DEPENDS ${ROLL_ROOT}/content/${f} VERBATIM)
    list(APPEND staged ${stage}/${f})
  endforeach()
  # The large fallback faces are cut down to what the game can show (tools/fonts says which).
  find_program(ROLL_PYFTSUBSET pyftsubset)
  if(NOT ROLL_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset is missing; scripts/bootstrap-web installs fonttools")
  endif()
  set(subset ${ROLL_ROOT}/tools/fonts/subset_web_font.py)
  set(content_json ${content_files})
  list(FILTER content_json INCLUDE REGEX "\\.json$")
  list(TRANSFORM content_json PREPEND ${ROLL_ROOT}/content/)
  foreach(f ${font_files})
    add_custom_command(OUTPUT ${stage}/fonts/${f}
                       COMMAND python3 ${subset} /usr/share/fonts/${f} ${stage}/fonts/${f} ${ROLL_ROOT}/content
                       DEPENDS /usr/share/fonts/${f} ${subset} ${content_json} VERBATIM)
    list(APPEND staged ${stage}/fonts/${f})
  endforeach()
  file(GLOB ui_svgs CONFIGURE_DEPENDS ${ROLL_ROOT}/content/ui/svg/*.svg)
  foreach(svg ${ui_svgs})
    get_filename_component(name ${svg} NAME_WE)
    set(png ${ROLL_GENERATED_CONTENT_DIR}/ui/${name}.png)
    add_custom_command(OUTPUT ${stage}/ui/${name}.png COMMAND ${CMAKE_COMMAND} -E copy ${png} ${stage}/ui/${name}.png
                       DEPENDS ${png} VERBATIM)
    list(APPEND staged ${stage}/ui/${name}.png)
  endforeach()
  add_custom_target(roll_web_content DEPENDS ${staged})
  add_dependencies(roll_web_content roll_ui_art)
  add_dependencies(${target} roll_web_content)

  set(glue ${ROLL_ROOT}/apps/rollrace/web/storage.js)
  set(link
      # MINIFY_HTML would run htmlmin, which Debian's Emscripten 3.1.6 calls wrongly.
      -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sENVIRONMENT=web -sMINIFY_HTML=0
      -sEXPORTED_FUNCTIONS=_main,_malloc,_free
      # SDL's audio calls library functions of Emscripten's that its own SDL port asks for; they
      # are named in a file, as a '$' would not survive the build tool's quoting.
      -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${ROLL_ROOT}/apps/rollrace/web/sdl-library-functions.txt
      -lidbfs.js "SHELL:--pre-js ${glue}" "SHELL:--preload-file ${stage}@/content"
      -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString)
  set(depends ${glue} ${ROLL_ROOT}/apps/rollrace/web/sdl-library-functions.txt ${staged})
  # The page around the game: web/WebPage.cmake links web/'s shell and script and puts the
  # manifest and the icons beside the page; without it, a minimal page.
  if(EXISTS ${ROLL_ROOT}/web/WebPage.cmake)
    include(${ROLL_ROOT}/web/WebPage.cmake)
    roll_web_page(${target} ${CMAKE_BINARY_DIR})
  else()
    list(APPEND link "SHELL:--shell-file ${ROLL_ROOT}/apps/rollrace/web/minimal.html")
    list(APPEND depends ${ROLL_ROOT}/apps/rollrace/web/minimal.html)
  endif()
  target_link_options(${target} PRIVATE ${link})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${depends})
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # The page is index.html; Emscripten names it after the target.
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/${target}.html ${CMAKE_BINARY_DIR}/index.html
                     VERBATIM)
endfunction()
