# The SDL the runtime is built on, as the target veldrin_sdl.
#
# tools/build-sdl2.sh (run by `make deps`) builds SDL2 from Debian's source as
# a static library that loads only what a dialog uses. When it is there, the
# runtime links it together with the static SDL2_ttf and SDL2_image archives
# of the Debian packages; of SDL2_image only the ICO reader is taken, so its
# codecs stay out of the process. Without it, Debian's shared libraries serve.
set(VELDRIN_SDL2_PREFIX "${CMAKE_SOURCE_DIR}/.deps/sdl2/install" CACHE PATH
    "Prefix of the static SDL2 built by tools/build-sdl2.sh")

add_library(veldrin_sdl INTERFACE)
if(EXISTS "${VELDRIN_SDL2_PREFIX}/lib/libSDL2.a")
  pkg_get_variable(VELDRIN_SDL2_ADDON_LIBDIR SDL2_ttf libdir)
  find_library(VELDRIN_SDL2_TTF_ARCHIVE NAMES libSDL2_ttf.a HINTS "${VELDRIN_SDL2_ADDON_LIBDIR}" REQUIRED)
  find_library(VELDRIN_SDL2_IMAGE_ARCHIVE NAMES libSDL2_image.a HINTS "${VELDRIN_SDL2_ADDON_LIBDIR}" REQUIRED)
  pkg_check_modules(SDL2_TTF_DEPENDENCIES REQUIRED IMPORTED_TARGET freetype2 harfbuzz)
  find_package(Threads REQUIRED)
  target_include_directories(veldrin_sdl SYSTEM INTERFACE "${VELDRIN_SDL2_PREFIX}/include/SDL2")
  target_compile_definitions(veldrin_sdl INTERFACE _REENTRANT)
  target_link_libraries(veldrin_sdl INTERFACE
    "${VELDRIN_SDL2_IMAGE_ARCHIVE}" "${VELDRIN_SDL2_TTF_ARCHIVE}" "${VELDRIN_SDL2_PREFIX}/lib/libSDL2.a"
    PkgConfig::SDL2_TTF_DEPENDENCIES Threads::Threads ${CMAKE_DL_LIBS} m rt)
  message(STATUS "SDL2: static build in ${VELDRIN_SDL2_PREFIX}")
else()
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image)
  target_link_libraries(veldrin_sdl INTERFACE PkgConfig::SDL2)
  message(STATUS "SDL2: the system's shared libraries (run tools/build-sdl2.sh for a faster start)")
endif()
