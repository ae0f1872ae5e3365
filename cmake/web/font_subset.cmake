# The page's letters cut down to what the game writes: its texts are
# ASCII with a few signs (a star, the arrows, typographic quotes and dashes,
# the euro, Latin-1 for names), so the faces are packed with only those
# glyphs and their kerning: about 25 KB gzip'd instead of 740 KB. Made at
# configure time with fonttools' pyftsubset (Debian's fonttools); without
# it the whole faces are packed, with a warning.
set(BB_WEB_FONT_CHARACTERS
    "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC,U+25B2,U+25BC,U+2605,U+FFFD"
    CACHE STRING "The characters the page's fonts keep (pyftsubset's --unicodes)")

# Points BB_DEJAVU_DIR (the folder the fonts are packed from) at the cut
# faces in the build folder.
function(bb_web_subset_fonts)
  find_program(BB_PYFTSUBSET pyftsubset)
  if(NOT BB_PYFTSUBSET)
    message(WARNING "pyftsubset not found (scripts/bootstrap fonttools): the page packs the whole "
                    "fonts, about 700 KB more to download")
    return()
  endif()
  set(out "${CMAKE_BINARY_DIR}/fonts")
  file(MAKE_DIRECTORY "${out}")
  foreach(face DejaVuSans DejaVuSans-Bold)
    set(from "${BB_DEJAVU_DIR}/${face}.ttf")
    if(NOT EXISTS "${from}")
      message(FATAL_ERROR "${from} is missing: run scripts/bootstrap (it installs fonts-dejavu-core)")
    endif()
    execute_process(
      COMMAND "${BB_PYFTSUBSET}" "${from}" "--unicodes=${BB_WEB_FONT_CHARACTERS}"
              --layout-features=kern --notdef-outline --no-hinting "--output-file=${out}/${face}.ttf"
      RESULT_VARIABLE cut ERROR_VARIABLE said)
    if(NOT cut EQUAL 0)
      message(FATAL_ERROR "pyftsubset could not cut ${from}: ${said}")
    endif()
  endforeach()
  set(BB_DEJAVU_DIR "${out}" PARENT_SCOPE)
endfunction()
