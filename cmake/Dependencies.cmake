# Third-party libraries from Debian's packages, wrapped as imported targets.
# The web build (Emscripten) takes them from build/web-deps/prefix instead, where scripts/web
# builds them from Debian's source packages: cmake/WebDependencies.cmake.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Debian's BulletConfig.cmake is broken; CMake's own find module works.
find_package(Bullet REQUIRED)
add_library(sl_bullet INTERFACE)
target_include_directories(sl_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(sl_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship no CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(sl_recast INTERFACE)
target_include_directories(sl_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(sl_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

find_package(SDL2 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenAL REQUIRED)
add_library(sl_openal INTERFACE)
target_include_directories(sl_openal SYSTEM INTERFACE ${OPENAL_INCLUDE_DIR})
target_link_libraries(sl_openal INTERFACE ${OPENAL_LIBRARY})

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

if(STRIKELINE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(STRIKELINE_BENCH)
  find_package(benchmark REQUIRED)
endif()
