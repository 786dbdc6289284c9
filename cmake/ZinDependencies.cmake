# Every outside library comes from Debian's packages (tools/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(X11 REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FLAC REQUIRED IMPORTED_TARGET flac)
pkg_check_modules(ALLEGRO REQUIRED IMPORTED_TARGET
  allegro-5 allegro_image-5 allegro_font-5 allegro_ttf-5 allegro_color-5
  allegro_primitives-5 allegro_audio-5 allegro_acodec-5)

if(ZIN_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ZIN_BENCH AND NOT ZIN_SANITIZE)
  find_package(benchmark REQUIRED)
endif()
