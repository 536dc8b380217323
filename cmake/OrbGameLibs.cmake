# The libraries of the game beyond the C++ library: libtcod and SDL2, as the interface targets
# orb_tcod and orb_sdl2. ORB_GAME tells whether they are there: always on Linux (the Debian
# packages); on Windows when mingw-w64 builds of both are supplied or built here:
#   ORB_WINDOWS_VENDOR  folder with the release sources of SDL2 and libtcod (the presets name
#                       ../shared/vendor); windows/build-deps.sh builds them once into
#                       ORB_WINDOWS_DEPS, shared by every Windows configuration
#   ORB_TCOD_ROOT  folder with include/libtcod.hpp and lib/libtcod.dll.a (or libtcod.a)
#   ORB_SDL2_ROOT  folder with include/SDL2/SDL.h and lib/libSDL2.dll.a (SDL2's mingw
#                  development package, its x86_64-w64-mingw32 folder)
# Without either the Windows build has the libtcod-free modules and their tests only.

# orb_copyWindowsDlls(TARGET ROOT...): puts the DLLs the program needs beside it, where Windows
# looks for them first: those of the supplied libraries, zlib's (which libtcod uses) and the
# compiler's C++ runtime, which the program shares with libtcod.
function(orb_copyWindowsDlls target)
  set(dlls)
  foreach(root ${ARGN})
    file(GLOB found ${root}/bin/*.dll)
    list(APPEND dlls ${found})
  endforeach()
  foreach(dll zlib1.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
      message(FATAL_ERROR "${dll} is not found by ${CMAKE_CXX_COMPILER}")
    endif()
    list(APPEND dlls ${found})
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} $<TARGET_FILE_DIR:${target}>)
endfunction()

add_library(orb_tcod INTERFACE)
add_library(orb_sdl2 INTERFACE)

if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TCOD REQUIRED IMPORTED_TARGET libtcod)
  find_package(SDL2 CONFIG REQUIRED)
  target_link_libraries(orb_tcod INTERFACE PkgConfig::TCOD)
  target_link_libraries(orb_sdl2 INTERFACE SDL2::SDL2)
  set(ORB_GAME ON)
  return()
endif()

set(ORB_WINDOWS_VENDOR "" CACHE PATH "release sources of SDL2 and libtcod to build here")
set(ORB_WINDOWS_DEPS "${CMAKE_SOURCE_DIR}/build-windows-deps" CACHE PATH
    "where the libraries built from ORB_WINDOWS_VENDOR are kept")
set(ORB_TCOD_ROOT "" CACHE PATH "mingw-w64 build of libtcod (include/, lib/, bin/)")
set(ORB_SDL2_ROOT "" CACHE PATH "mingw-w64 build of SDL2 (include/SDL2/, lib/, bin/)")
set(ORB_GAME OFF)
if(ORB_WINDOWS_VENDOR AND NOT ORB_TCOD_ROOT AND NOT ORB_SDL2_ROOT)
  # Checks the archives at every configuration; builds only when they changed.
  execute_process(
    COMMAND bash ${CMAKE_SOURCE_DIR}/windows/build-deps.sh ${ORB_WINDOWS_VENDOR}
            ${ORB_WINDOWS_DEPS}
    RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "The Windows libraries could not be built from ${ORB_WINDOWS_VENDOR}")
  endif()
  set(ORB_TCOD_ROOT ${ORB_WINDOWS_DEPS}/install)
  set(ORB_SDL2_ROOT ${ORB_WINDOWS_DEPS}/install)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/windows/vendor.sha256)
elseif(NOT ORB_TCOD_ROOT AND NOT ORB_SDL2_ROOT)
  message(STATUS "No ORB_TCOD_ROOT and ORB_SDL2_ROOT: building the libtcod-free modules only")
  return()
endif()

# orb_findWindowsLib(TARGET ROOT HEADER LIBNAME...): the header's folder and the library
# under ROOT, outside the cross compiler's own tree; fails the configuration when missing.
# The headers are system headers: their own warnings are not the project's.
function(orb_findWindowsLib target root header)
  find_path(${target}_INCLUDE ${header} PATHS ${root}/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  find_library(${target}_LIBRARY NAMES ${ARGN} PATHS ${root}/lib NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${target}_INCLUDE OR NOT ${target}_LIBRARY)
    message(FATAL_ERROR "${header} or the library ${ARGN} is missing under ${root}")
  endif()
  target_include_directories(${target} SYSTEM INTERFACE ${${target}_INCLUDE})
  target_link_libraries(${target} INTERFACE ${${target}_LIBRARY})
endfunction()

orb_findWindowsLib(orb_sdl2 "${ORB_SDL2_ROOT}" SDL2/SDL.h SDL2)
# SDL2's headers include SDL_main.h; the game has its own WinMain.
target_compile_definitions(orb_sdl2 INTERFACE SDL_MAIN_HANDLED)
target_include_directories(orb_sdl2 SYSTEM INTERFACE ${orb_sdl2_INCLUDE}/SDL2)
orb_findWindowsLib(orb_tcod "${ORB_TCOD_ROOT}" libtcod.hpp tcod libtcod)
target_link_libraries(orb_tcod INTERFACE orb_sdl2)
set(ORB_GAME ON)
