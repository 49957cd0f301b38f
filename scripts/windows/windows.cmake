# The Windows build (scripts/windows/build.sh): Allegro 4 and DUMB cross-built into
# ZARNOK_WIN_PREFIX and linked statically with the compiler's runtime, so zarnok.exe needs no
# DLL beside it. The datafile and the icon are made by the Linux build, whose builder runs on
# the build machine: ZARNOK_DATAFILE and ZARNOK_ICON name them.
set(ZARNOK_DATAFILE "" CACHE FILEPATH "ZRNKDAT2.DAT made by the native build")
set(ZARNOK_ICON "" CACHE FILEPATH "zarnok.ico made by scripts/windows/build.sh")

find_path(ALLEGRO_INCLUDE_DIR allegro.h REQUIRED)
find_library(ALLEG_LIB alleg REQUIRED)
find_library(ALDMB_LIB aldmb REQUIRED)
find_library(DUMB_LIB dumb REQUIRED)
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
add_library(zarnok_allegro INTERFACE)
target_include_directories(zarnok_allegro SYSTEM INTERFACE ${ALLEGRO_INCLUDE_DIR})
target_compile_definitions(zarnok_allegro INTERFACE ALLEGRO_STATICLINK)
target_link_libraries(zarnok_allegro INTERFACE ${ALLEG_LIB} dinput ddraw dxguid dsound winmm
                      ole32 gdi32 comdlg32 user32 kernel32 shell32)
set(ZARNOK_PLATFORM_LIBS zarnok_allegro ZLIB::ZLIB)
# M_PI and its kin, which mingw-w64 keeps behind this switch in strict C++.
add_compile_definitions(_USE_MATH_DEFINES)
add_link_options(-static -static-libgcc -static-libstdc++)

# The title, the icon and the version in the exe's resources.
function(zarnok_windows_program target)
  string(REPLACE "." "," ZARNOK_VERSION_COMMAS "${PROJECT_VERSION}")
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/zarnok.rc.in
                 ${CMAKE_BINARY_DIR}/generated/zarnok.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/zarnok.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/generated/zarnok.rc PROPERTIES
                              OBJECT_DEPENDS "${ZARNOK_ICON}")
  # A window program: started from Explorer it opens no console of its own.
  target_link_options(${target} PRIVATE -mwindows)
  # The Wine tests' helpers (tests/windows), not part of the zip.
  add_executable(zarnok_replaycheck EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/windows/replaycheck.cpp)
  target_include_directories(zarnok_replaycheck PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(zarnok_replaycheck PRIVATE zarnok_core)
  add_executable(zarnok_savekill EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/windows/savekill.cpp)
  target_link_libraries(zarnok_savekill PRIVATE zarnok_core)
  add_executable(zarnok_consolectl EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/windows/consolectl.cpp)
endfunction()
