# Common settings for every Rollrace target: include root, warnings, sanitizers.
set(ROLL_ROOT ${CMAKE_CURRENT_SOURCE_DIR})

function(roll_settings target)
  target_include_directories(${target} PUBLIC ${ROLL_ROOT})
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ROLL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# roll_module(name SOURCES ... DEPS ... LIBS ...): one engine module as a static library.
# DEPS (engine modules, and libraries the module's headers include) reach whoever links the
# module; LIBS (libraries only its sources include) do not, so their include paths stay out of
# the game and of the modules above.
function(roll_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(roll_${name} STATIC ${ARG_SOURCES})
  roll_settings(roll_${name})
  if(ARG_DEPS)
    target_link_libraries(roll_${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_LIBS)
    target_link_libraries(roll_${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()

if(ROLL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# roll_link_whole(target libs...): links every object file of each static library into the
# target, so that types registered by static initialisers in them are never dropped by the
# linker. The objects go in as the target's own sources (and the library is linked as usual
# for its usage requirements): `$<LINK_LIBRARY:WHOLE_ARCHIVE,lib>` breaks with CMake 3.25
# whenever a library appears twice on the link line (through another library's
# dependencies), which makes the linker see every member twice.
# The engine libraries a library stands on go in whole too, since they register types of their
# own (a scene of the game names engine components such as Light or Rigidbody).
function(_roll_with_engine_deps out)
  set(result)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue lib)
    if(lib IN_LIST result OR NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()  # no objects of its own (roll_gl)
    endif()
    list(APPEND result ${lib})
    get_target_property(deps ${lib} LINK_LIBRARIES)
    foreach(dep ${deps})
      if(dep MATCHES "^roll_")
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(roll_link_whole target)
  get_property(done TARGET ${target} PROPERTY ROLL_WHOLE_LINKED)
  _roll_with_engine_deps(libs ${ARGN})
  foreach(lib ${libs})
    if(lib IN_LIST done)
      continue()  # its objects are in already; twice would define everything twice
    endif()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${lib}>)
    target_link_libraries(${target} PRIVATE ${lib})
    list(APPEND done ${lib})
  endforeach()
  set_property(TARGET ${target} PROPERTY ROLL_WHOLE_LINKED ${done})
endfunction()
