# Shared build settings: warnings as errors, sanitizers, third-party finds.

add_library(sr_options INTERFACE)
target_compile_options(sr_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(sr_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(sr_options INTERFACE
  SR_VERSION="${PROJECT_VERSION}" SR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# One trigonometry for every build (platform/core/PortableMath.cpp defines
# the C library's names): never folded or merged by the compiler from its
# own tables, and natively exported from each program so the navigation and
# physics libraries, which call the C library, call ours. No contraction of
# a multiply and an add into one rounding: the browser has none.
set(SR_PORTABLE_MATH_FUNCTIONS sin cos tan atan atan2 asin acos sincos sinf cosf tanf atanf atan2f asinf acosf sincosf)
target_compile_options(sr_options INTERFACE -ffp-contract=off)
foreach(fn IN LISTS SR_PORTABLE_MATH_FUNCTIONS)
  target_compile_options(sr_options INTERFACE -fno-builtin-${fn})
  if(NOT EMSCRIPTEN)
    target_link_options(sr_options INTERFACE "LINKER:--export-dynamic-symbol=${fn}")
  endif()
endforeach()

if(SR_SANITIZE STREQUAL "address")
  target_compile_options(sr_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(sr_options INTERFACE -fsanitize=address,undefined)
elseif(SR_SANITIZE STREQUAL "thread")
  target_compile_options(sr_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(sr_options INTERFACE -fsanitize=thread)
elseif(NOT SR_SANITIZE STREQUAL "")
  message(FATAL_ERROR "SR_SANITIZE must be empty, address or thread")
endif()

if(EMSCRIPTEN)
  # The browser build: the same targets, from the web dependency build.
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
else()
  find_package(Threads REQUIRED)
  find_package(PkgConfig REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(fmt REQUIRED)
  find_package(nlohmann_json REQUIRED)
  find_package(SDL2 REQUIRED)
  find_package(GTest REQUIRED)
  find_package(benchmark QUIET)
  find_package(Bullet REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)

  # Recast/Detour ship no CMake config: find them by hand.
  find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
  foreach(lib Recast Detour DetourCrowd DetourTileCache)
    find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  endforeach()
  add_library(sr_recast INTERFACE)
  target_include_directories(sr_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
  target_link_libraries(sr_recast INTERFACE ${RECAST_Recast_LIBRARY} ${RECAST_Detour_LIBRARY}
    ${RECAST_DetourCrowd_LIBRARY} ${RECAST_DetourTileCache_LIBRARY})

  add_library(sr_bullet INTERFACE)
  target_include_directories(sr_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(sr_bullet INTERFACE ${BULLET_LIBRARIES})
  target_compile_definitions(sr_bullet INTERFACE ${BULLET_DEFINITIONS})
endif()

# sr_library(NAME sources... LINKS libs...): a subsystem library.
function(sr_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC sr_options ${A_LINKS})
  set_property(GLOBAL APPEND PROPERTY SR_LIBRARIES ${name})
endfunction()
