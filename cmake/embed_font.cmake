# Turns the installed PSF console font (gzip-compressed) into a C++ source with its bytes.
# Inputs: FONT (the .psf.gz), HEIGHT (its glyphs' rows: 16, 14 or 8), GZIP (the gzip program), OUT (the
# .cpp to write, which defines kConsoleFont<HEIGHT>Psf and its size).
get_filename_component(out_dir "${OUT}" DIRECTORY)
set(psf "${OUT}.psf")
execute_process(COMMAND "${GZIP}" -dc "${FONT}" OUTPUT_FILE "${psf}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot decompress the console font ${FONT}")
endif()
file(READ "${psf}" hex HEX)
file(REMOVE "${psf}")
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# A PSF1 font of 512 glyphs with a Unicode table (mode 3), HEIGHT bytes a glyph; the 12 rows' font is
# PSF2 (its own header; checked when it is read).
string(SUBSTRING "${hex}" 0 8 header)
set(height_byte_16 10)
set(height_byte_14 0e)
set(height_byte_8 08)
if(HEIGHT EQUAL 12)
  if(NOT header STREQUAL "72b54a86")
    message(FATAL_ERROR "${FONT} is not a PSF2 font")
  endif()
elseif(NOT header STREQUAL "360403${height_byte_${HEIGHT}}")
  message(FATAL_ERROR "${FONT} is not a PSF1 8x${HEIGHT} font of 512 glyphs with a Unicode table")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 16 bytes keep the source readable by editors.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp"
  "// Generated at build time from ${FONT}.\n"
  "#include <cstddef>\n\n"
  "namespace kv {\n"
  "extern const unsigned char kConsoleFont${HEIGHT}Psf[] = {\n${bytes}\n};\n"
  "extern const std::size_t kConsoleFont${HEIGHT}PsfSize = ${size};\n"
  "}  // namespace kv\n")
file(RENAME "${OUT}.tmp" "${OUT}")
