# The glyphs of code page 437 are made at build time from the console fonts
# of the Debian package console-setup-linux (public domain); no font is kept
# in the source tree. Included by the screen library's CMakeLists.txt.
set(AUTOKOSTEN_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Directory of the Linux console fonts")

# Glyphs come from these fonts, the first that draws a code correctly; all
# other 8 x 14 fonts only vouch for them (see tools/make_glyphs.cpp).
set(preferred_font_files)
foreach(name Uni2-VGA14 FullGreek-VGA14)
  set(font ${AUTOKOSTEN_CONSOLE_FONTS}/${name}.psf.gz)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Console font ${font} not found. The glyphs are built from the fonts of the "
                        "Debian package console-setup-linux: install it with "
                        "'sudo env DEBIAN_FRONTEND=noninteractive apt-get install console-setup-linux', "
                        "or set AUTOKOSTEN_CONSOLE_FONTS to the directory holding its fonts.")
  endif()
  list(APPEND preferred_font_files ${font})
endforeach()
file(GLOB other_font_files ${AUTOKOSTEN_CONSOLE_FONTS}/*14.psf.gz)
list(REMOVE_ITEM other_font_files ${preferred_font_files})

set(tools_dir ${PROJECT_SOURCE_DIR}/tools)
# A cross build (the web page) cannot run what it compiles: it is given the
# generator of a native build instead.
if(CMAKE_CROSSCOMPILING)
  set(AUTOKOSTEN_MAKE_GLYPHS "" CACHE FILEPATH "make_glyphs of a native build, for cross builds")
  if(NOT EXISTS "${AUTOKOSTEN_MAKE_GLYPHS}")
    message(FATAL_ERROR "A cross build needs AUTOKOSTEN_MAKE_GLYPHS: the make_glyphs program of a native build "
                        "(scripts/build-web.sh makes one).")
  endif()
  add_executable(make_glyphs IMPORTED)
  set_target_properties(make_glyphs PROPERTIES IMPORTED_LOCATION ${AUTOKOSTEN_MAKE_GLYPHS})
else()
  find_package(ZLIB REQUIRED)
  add_executable(make_glyphs ${tools_dir}/make_glyphs.cpp ${tools_dir}/psf_font.cpp ${tools_dir}/glyph_likeness.cpp
                             ${PROJECT_SOURCE_DIR}/src/console/text/cp437.cpp)
  target_include_directories(make_glyphs PRIVATE ${PROJECT_BINARY_DIR}/include/console_text ${PROJECT_BINARY_DIR}/include/console_screen)
  target_link_libraries(make_glyphs PRIVATE ZLIB::ZLIB autokosten_options)
endif()

set(glyph_source ${CMAKE_CURRENT_BINARY_DIR}/cp437_glyphs.cpp)
set(drawn_glyphs ${tools_dir}/drawn_glyphs.txt)
add_custom_command(
  OUTPUT ${glyph_source}
  COMMAND make_glyphs ${glyph_source} ${drawn_glyphs} ${preferred_font_files} -- ${other_font_files}
  DEPENDS make_glyphs ${drawn_glyphs} ${preferred_font_files} ${other_font_files}
  COMMENT "Building the code page 437 glyphs from the console fonts"
  VERBATIM)
target_sources(console_screen PRIVATE ${glyph_source})
