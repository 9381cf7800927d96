# The browser build (Emscripten): the third-party targets the subsystem
# libraries link, made from the prefix that web/build-deps fills from Debian's
# source packages (SR_WEB_DEPS), and the link settings of the game's page.
#
# Targets carry the same names as in the desktop build, so no subsystem's
# CMakeLists changes: SDL2::SDL2, PkgConfig::SDL2_TTF, PkgConfig::SDL2_MIXER,
# PkgConfig::EPOXY (here GL ES 3 headers only: WebGL2 needs no loader),
# SQLite::SQLite3, fmt::fmt (header only), nlohmann_json::nlohmann_json,
# Threads::Threads, sr_bullet and sr_recast.

# Two builds of the page from the same sources: with threads (a shared-memory
# wasm, for a cross-origin isolated page) and without (for any host).
option(SR_WEB_THREADS "Browser build with threads (the page must be cross-origin isolated)" ON)
if(SR_WEB_THREADS)
  set(SR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web dependency build")
else()
  set(SR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix-single" CACHE PATH "Prefix of the web dependency build")
endif()
if(NOT EXISTS "${SR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web dependencies in ${SR_WEB_DEPS}: run scripts/web (it runs web/build-deps first)")
endif()

# Every object of a shared-memory module is built for threads; exceptions are
# caught (the settings store and the console rely on it).
set(_sr_web_flags -fexceptions)
if(SR_WEB_THREADS)
  list(APPEND _sr_web_flags -pthread)
endif()
target_compile_options(sr_options INTERFACE ${_sr_web_flags}
  # Emscripten's compiler is clang: its warning for an unused file-local
  # function that only calls itself has no counterpart in the desktop GCC build.
  -Wno-unneeded-internal-declaration
  # Its coroutines are the std::experimental ones (see web/include/coroutine).
  -Wno-deprecated-experimental-coroutine)
target_link_options(sr_options INTERFACE ${_sr_web_flags})

function(_sr_web_import name)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs)
  foreach(lib IN LISTS A_LIBS)
    list(APPEND _libs "${SR_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  # Plain -I (not -isystem): these must win over the SDL headers Emscripten
  # puts on its own system path.
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${_libs}"
    INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}"
    IMPORTED_NO_SYSTEM ON)
endfunction()

set(_inc "${SR_WEB_DEPS}/include")
_sr_web_import(SDL2::SDL2 LIBS SDL2 INCLUDES "${_inc};${_inc}/SDL2")
_sr_web_import(sr_web_freetype LIBS freetype INCLUDES "${_inc}/freetype2")
_sr_web_import(PkgConfig::SDL2_TTF LIBS SDL2_ttf INCLUDES "${_inc}/SDL2")
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE sr_web_freetype SDL2::SDL2)
_sr_web_import(PkgConfig::SDL2_MIXER LIBS SDL2_mixer INCLUDES "${_inc}/SDL2")
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE SDL2::SDL2)
_sr_web_import(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/web/include")
_sr_web_import(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${_inc}")
_sr_web_import(fmt::fmt INCLUDES "${_inc}" DEFINES FMT_HEADER_ONLY=1)
_sr_web_import(nlohmann_json::nlohmann_json INCLUDES "${_inc}")
_sr_web_import(Threads::Threads)
# glm, stb and CLI11 are found through the prefix's include folder; the web
# folder's own headers stand in where Emscripten's C++ library lags (<coroutine>).
target_include_directories(sr_options SYSTEM INTERFACE "${_inc}" "${CMAKE_SOURCE_DIR}/web/include")

add_library(sr_bullet INTERFACE)
target_include_directories(sr_bullet SYSTEM INTERFACE "${_inc}/bullet")
target_link_libraries(sr_bullet INTERFACE
  "${SR_WEB_DEPS}/lib/libBulletDynamics.a" "${SR_WEB_DEPS}/lib/libBulletCollision.a"
  "${SR_WEB_DEPS}/lib/libLinearMath.a")

add_library(sr_recast INTERFACE)
target_include_directories(sr_recast SYSTEM INTERFACE "${_inc}/recastnavigation")
target_link_libraries(sr_recast INTERFACE
  "${SR_WEB_DEPS}/lib/libDetourTileCache.a" "${SR_WEB_DEPS}/lib/libDetourCrowd.a"
  "${SR_WEB_DEPS}/lib/libDetour.a" "${SR_WEB_DEPS}/lib/libRecast.a")

# The page: savanna-rider.{js,wasm,data,worker.js} beside web/index.html.
function(_sr_web_link_game)
  if(NOT TARGET savanna-rider)
    return()
  endif()
  set(_font_dir /usr/share/fonts/truetype/dejavu)
  set_target_properties(savanna-rider PROPERTIES SUFFIX ".js")
  if(SR_WEB_THREADS)
    target_link_options(savanna-rider PRIVATE
      -sUSE_PTHREADS=1
      # Enough started workers for the navmesh build (a thread a core), the two
      # clip synthesizers and the two ad networks: a thread the main thread
      # joins must not wait for a worker to be created.
      "-sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency+4")
  endif()
  target_link_options(savanna-rider PRIVATE
    -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=0
    -sINITIAL_MEMORY=134217728 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=_main,_sr_console_line,_sr_page_stop"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,ENV,addRunDependency,removeRunDependency"
    # SDL's audio resumes the browser's audio context on the first gesture
    # with Emscripten's autoResumeAudioContext and calls back through dynCall
    # (listed in a file: their names start with a '$' no shell must see).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
    "SHELL:--preload-file ${_font_dir}/DejaVuSans.ttf@${_font_dir}/DejaVuSans.ttf"
    "SHELL:--preload-file ${_font_dir}/DejaVuSans-Bold.ttf@${_font_dir}/DejaVuSans-Bold.ttf"
    # The canvas's pixels per CSS pixel: the page's render scale, not the
    # device's full pixel ratio (web/render-scale.js).
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/render-scale.js"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
  set_property(TARGET savanna-rider APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/pre.js" "${CMAKE_SOURCE_DIR}/web/render-scale.js")
  # The page's icon, drawn by the game's art code like the desktop's: run by
  # node (`node make_icon.js OUT.png SIZE`), writing to the real file system.
  if(TARGET make_icon AND NOT SR_WEB_THREADS)
    # (compiled at once: node's fetch cannot read a file path)
    target_link_options(make_icon PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
      -sWASM_ASYNC_COMPILATION=0)
    set_target_properties(make_icon PROPERTIES SUFFIX ".js")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _sr_web_link_game)
