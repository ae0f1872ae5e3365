# The faces the browser's letters are drawn with: Debian's DejaVu Sans
# (fonts-dejavu-core, which scripts/bootstrap installs), packed into a
# page's data where StbTextRaster looks for them (kPackedRegularFont and
# kPackedBoldFont in src/platform/web/stb_text_raster.h).
set(BB_DEJAVU_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVu Sans's .ttf files")

function(bb_web_pack_fonts target)
  foreach(face DejaVuSans DejaVuSans-Bold)
    set(file "${BB_DEJAVU_DIR}/${face}.ttf")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: run scripts/bootstrap (it installs fonts-dejavu-core)")
    endif()
    target_link_options(${target} PRIVATE "--preload-file=${file}@/game/fonts/${face}.ttf")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${file}")
  endforeach()
endfunction()
