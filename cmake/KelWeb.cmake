# The browser build (Emscripten): the libraries scripts/web-libs built from
# Debian's source packages, found through CMAKE_PREFIX_PATH (scripts/web sets
# it), and the flags every object and the page's module share.

# C++ exceptions are caught by the engine (a failing handler writes an error
# line); the browser build keeps that behaviour.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# kel_web_library(TARGET name HEADER file LIBS names...): an imported target of
# static libraries from one prefix, found by a header it holds.
function(kel_web_library)
  cmake_parse_arguments(K "" "TARGET;HEADER" "LIBS" ${ARGN})
  find_path(${K_TARGET}_INCLUDE ${K_HEADER} REQUIRED)
  set(libs)
  foreach(lib ${K_LIBS})
    find_library(${K_TARGET}_${lib} ${lib} REQUIRED)
    list(APPEND libs ${${K_TARGET}_${lib}})
  endforeach()
  add_library(${K_TARGET} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${K_TARGET} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${${K_TARGET}_INCLUDE}
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

# SDL2_image decodes PNG and JPEG with the stb decoders built into it
# (scripts/web-libs), yet its package file still asks for libpng and libjpeg
# when linked statically: empty targets answer for them.
foreach(kel_stb_stand_in JPEG::JPEG PNG::PNG)
  add_library(${kel_stb_stand_in} INTERFACE IMPORTED GLOBAL)
endforeach()

# The SDL libraries are built static only; their package files name them
# <name>::<name>-static. The names the engine links answer for them. Emscripten
# ships a package file of its own port of SDL2 that would be found first.
foreach(kel_prefix ${CMAKE_PREFIX_PATH})
  if(EXISTS ${kel_prefix}/lib/cmake/SDL2/SDL2Config.cmake)
    set(SDL2_DIR ${kel_prefix}/lib/cmake/SDL2 CACHE PATH "SDL2 built by scripts/web-libs" FORCE)
  endif()
endforeach()
find_package(SDL2 CONFIG REQUIRED)
foreach(kel_sdl_part SDL2_ttf SDL2_image)
  find_package(${kel_sdl_part} CONFIG REQUIRED)
  if(NOT TARGET ${kel_sdl_part}::${kel_sdl_part})
    add_library(${kel_sdl_part}::${kel_sdl_part} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${kel_sdl_part}::${kel_sdl_part} PROPERTIES
      INTERFACE_LINK_LIBRARIES ${kel_sdl_part}::${kel_sdl_part}-static)
  endif()
endforeach()

# Header-only pieces taken from the desktop's Debian packages: GLM. A folder
# of links to just them, not the desktop's whole /usr/include. (No libcurl:
# the browser's requests go through fetch, engine/web/FetchTransport.cpp.)
set(KEL_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${KEL_WEB_HOST_HEADERS})
foreach(kel_header_dir /usr/include/glm)
  get_filename_component(kel_header_name ${kel_header_dir} NAME)
  file(CREATE_LINK ${kel_header_dir} ${KEL_WEB_HOST_HEADERS}/${kel_header_name} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${KEL_WEB_HOST_HEADERS})

# What the browser's libraries lack, said in the desktop's terms: epoxy's GL
# header over WebGL 2, C++20's <coroutine> and std::bit_cast over clang's builtins
# (cmake/web/include).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
