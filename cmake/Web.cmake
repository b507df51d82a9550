# The browser build (Emscripten): the libraries come from the cache scripts/bootstrap-web
# fills (ROLL_WEB_DEPS), built from Debian's source packages; the header-only ones are copied
# there from Debian's -dev packages. Nothing here reaches the host's /usr.
set(ROLL_WEB_DEPS "" CACHE PATH "The web dependency cache scripts/bootstrap-web prints")
if(NOT ROLL_WEB_DEPS OR NOT EXISTS ${ROLL_WEB_DEPS}/.complete)
  message(FATAL_ERROR "ROLL_WEB_DEPS='${ROLL_WEB_DEPS}' is no finished dependency cache; run scripts/bootstrap-web "
                      "(make web does)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${ROLL_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${ROLL_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} "${ROLL_WEB_DEPS}/lib/pkgconfig:${ROLL_WEB_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Content errors are exceptions; Emscripten leaves them out unless asked. No threads: the game
# runs on the page's main thread, Bullet and the store included.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

foreach(lib nlohmann_json::nlohmann_json spdlog::spdlog fmt::fmt CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  set_target_properties(${lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ROLL_WEB_DEPS}/include)
endforeach()
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_LINK_LIBRARIES fmt::fmt)
