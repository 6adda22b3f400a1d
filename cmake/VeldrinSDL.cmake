# The SDL the runtime is built on, as the target veldrin_sdl.
#
# tools/build-sdl2.sh (run by `make deps`) builds SDL2 from Debian's source as
# a static library that loads only what a dialog uses. When it is there, the
# runtime links it; otherwise Debian's shared library serves.
#
# VELDRIN_SDL chooses: static (the static build or an error), system (the
# shared libraries even when the static build is there), auto (the static
# build when it is there, else the shared libraries, said in one line).
set(VELDRIN_SDL2_PREFIX "${CMAKE_SOURCE_DIR}/.deps/sdl2/install" CACHE PATH
    "Prefix of the static SDL2 built by tools/build-sdl2.sh")
if(DEFINED ENV{VELDRIN_SDL} AND NOT "$ENV{VELDRIN_SDL}" STREQUAL "")
  set(VELDRIN_SDL_DEFAULT "$ENV{VELDRIN_SDL}")
else()
  set(VELDRIN_SDL_DEFAULT auto)
endif()
set(VELDRIN_SDL "${VELDRIN_SDL_DEFAULT}" CACHE STRING "Which SDL2 to link: static, system or auto")
set_property(CACHE VELDRIN_SDL PROPERTY STRINGS static system auto)
if(NOT VELDRIN_SDL MATCHES "^(static|system|auto)$")
  message(FATAL_ERROR "VELDRIN_SDL is '${VELDRIN_SDL}'; it must be static, system or auto")
endif()

set(VELDRIN_SDL2_STATIC_LIBRARY "${VELDRIN_SDL2_PREFIX}/lib/libSDL2.a")
if(VELDRIN_SDL STREQUAL "system")
  set(VELDRIN_SDL_LINKED system)
elseif(EXISTS "${VELDRIN_SDL2_STATIC_LIBRARY}")
  set(VELDRIN_SDL_LINKED static)
elseif(VELDRIN_SDL STREQUAL "static")
  message(FATAL_ERROR "VELDRIN_SDL=static, but there is no ${VELDRIN_SDL2_STATIC_LIBRARY}: "
          "tools/build-sdl2.sh builds it (see its log), or choose VELDRIN_SDL=system or auto")
else()
  set(VELDRIN_SDL_LINKED system)
  message(NOTICE "SDL2: no static build in ${VELDRIN_SDL2_PREFIX}, so the system's shared SDL2 is linked "
          "(slower start; tools/build-sdl2.sh builds it, VELDRIN_SDL=static requires it)")
endif()
# What was linked, for bench/run.sh and whoever reads the cache.
set(VELDRIN_SDL_LINKED "${VELDRIN_SDL_LINKED}" CACHE INTERNAL "The SDL2 the runtime links: static or system")

add_library(veldrin_sdl INTERFACE)
if(VELDRIN_SDL_LINKED STREQUAL "static")
  find_package(Threads REQUIRED)
  target_include_directories(veldrin_sdl SYSTEM INTERFACE "${VELDRIN_SDL2_PREFIX}/include/SDL2")
  target_compile_definitions(veldrin_sdl INTERFACE _REENTRANT)
  target_link_libraries(veldrin_sdl INTERFACE
    "${VELDRIN_SDL2_STATIC_LIBRARY}" Threads::Threads ${CMAKE_DL_LIBS} m rt)
  message(STATUS "SDL2: static build in ${VELDRIN_SDL2_PREFIX}")
else()
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  target_link_libraries(veldrin_sdl INTERFACE PkgConfig::SDL2)
  message(STATUS "SDL2: the system's shared libraries (VELDRIN_SDL=${VELDRIN_SDL})")
endif()
