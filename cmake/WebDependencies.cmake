# The web build's libraries, under the same target names the desktop build uses, so that the
# engine's CMake files need no second list. scripts/web builds them (static, for Emscripten) from
# Debian's source packages into SL_WEB_DEPS; the header-only ones are linked into its include/.
set(SL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web build's libraries (scripts/web)")
if(NOT EXISTS "${SL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${SL_WEB_DEPS}: run scripts/web build, which builds them first")
endif()
set(_inc "${SL_WEB_DEPS}/include")
set(_lib "${SL_WEB_DEPS}/lib")

function(sl_web_target name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}" INTERFACE_LINK_LIBRARIES "${A_LIBS}")
endfunction()

sl_web_target(Threads::Threads)
sl_web_target(glm::glm INCLUDES "${_inc}")
sl_web_target(nlohmann_json::nlohmann_json INCLUDES "${_inc}")
sl_web_target(SDL2::SDL2 INCLUDES "${_inc}/SDL2" LIBS "${_lib}/libSDL2.a")
sl_web_target(SQLite::SQLite3 INCLUDES "${_inc}" LIBS "${_lib}/libsqlite3.a")
sl_web_target(PkgConfig::IMGUI INCLUDES "${_inc}/imgui" LIBS "${_lib}/libimgui.a")
# WebGL 2 comes with Emscripten's GLES 3 headers (engine/render/GlApi.h); nothing to link.
sl_web_target(PkgConfig::EPOXY)
# stb is headers only; the desktop's libstb.a holds the implementations, here one source does.
add_library(sl_stb_impl STATIC ${CMAKE_SOURCE_DIR}/web/StbImplementations.c)
target_include_directories(sl_stb_impl SYSTEM PUBLIC "${_inc}/stb")
sl_web_target(PkgConfig::STB INCLUDES "${_inc}/stb" LIBS sl_stb_impl)

add_library(sl_bullet INTERFACE)
target_include_directories(sl_bullet SYSTEM INTERFACE "${_inc}/bullet")
target_link_libraries(sl_bullet INTERFACE "${_lib}/libBulletSoftBody.a" "${_lib}/libBulletDynamics.a"
                      "${_lib}/libBulletCollision.a" "${_lib}/libLinearMath.a")
add_library(sl_recast INTERFACE)
target_include_directories(sl_recast SYSTEM INTERFACE "${_inc}/recastnavigation")
target_link_libraries(sl_recast INTERFACE "${_lib}/libDetourCrowd.a" "${_lib}/libDetour.a" "${_lib}/libRecast.a")
# OpenAL is part of Emscripten (Web Audio underneath).
add_library(sl_openal INTERFACE)
target_link_libraries(sl_openal INTERFACE openal)

# C++ exceptions: the engine catches a behaviour's throw and disables that behaviour, so they must
# be caught here too (WebAssembly's own exception handling, which Chromium has).
add_compile_options(-fwasm-exceptions)
# Emscripten 3.1.6's libc++ has the coroutine library only under std::experimental: web/include
# holds a <coroutine> of C++20's form for it.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_link_options(-fwasm-exceptions)
