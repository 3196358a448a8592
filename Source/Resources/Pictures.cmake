# The program's pictures and cursors. PictureTable.tsv lists them once; at
# configure time the generator in tools/pictures writes from it the rows of
# the id-to-path maps, the resource list and its own work list, and at build
# time it draws every file, again whenever the table, the generator and its
# recipes, the vendored artwork or the fonts change. Included by the
# folder's CMakeLists.txt.

set(OV_PICTURE_TABLE ${CMAKE_CURRENT_SOURCE_DIR}/PictureTable.tsv)
set(OV_PICTURE_GENERATOR ${CMAKE_SOURCE_DIR}/tools/pictures/generate.py)
set(OV_PICTURE_DIR ${CMAKE_CURRENT_BINARY_DIR}/pictures)
set(OV_PICTURE_QRC ${CMAKE_CURRENT_BINARY_DIR}/Pictures.qrc)
set(OV_PICTURE_ROWS ${CMAKE_CURRENT_BINARY_DIR}/BitmapResourcePathsData.cpp)
set(OV_PICTURE_SIZES ${CMAKE_CURRENT_BINARY_DIR}/PictureSizes.tsv CACHE INTERNAL "")
set(OV_PICTURE_TABLE ${OV_PICTURE_TABLE} CACHE INTERNAL "")
set(OV_PICTURE_GENERATOR ${OV_PICTURE_GENERATOR} CACHE INTERNAL "")
set(picture_outputs ${CMAKE_CURRENT_BINARY_DIR}/PictureFiles.txt)

file(GLOB_RECURSE picture_generator_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/pictures/*.py)
file(GLOB_RECURSE picture_artwork CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/third_party/breeze-icons/*.svg)
# The notation pictures read the notation font's glyph table.
set(picture_glyph_table ${CMAKE_CURRENT_SOURCE_DIR}/NotationGlyphs.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${OV_PICTURE_TABLE} ${picture_generator_sources})

execute_process(
  COMMAND ${OV_PYTHON3} ${OV_PICTURE_GENERATOR} --table ${OV_PICTURE_TABLE} --out ${OV_PICTURE_DIR}
          --qrc ${OV_PICTURE_QRC} --cpp ${OV_PICTURE_ROWS} --manifest ${OV_PICTURE_SIZES}
          --outputs ${picture_outputs}
  RESULT_VARIABLE picture_lists_result)
if(NOT picture_lists_result EQUAL 0)
  message(FATAL_ERROR "The picture table ${OV_PICTURE_TABLE} could not be read.")
endif()
file(STRINGS ${picture_outputs} picture_files)

# Fonts the recipes draw letters and symbols from, as role=file.
set(picture_notation_font ${CMAKE_CURRENT_SOURCE_DIR}/Fonts/Belmor12.ttf)
set(picture_fonts text=${OV_TEXT_FONT} notation=${picture_notation_font} words=${OV_WORDS_FONT})
set(picture_font_files ${OV_TEXT_FONT} ${picture_notation_font} ${OV_WORDS_FONT})
set(picture_flags)
foreach(font ${picture_fonts})
  list(APPEND picture_flags --font ${font})
endforeach()
# The drawing command's arguments, one a line, for the test that runs the
# generator a second time.
set(OV_PICTURE_ARGUMENTS ${CMAKE_CURRENT_BINARY_DIR}/PictureGeneratorArguments.txt CACHE INTERNAL "")
list(JOIN picture_flags "\n" picture_argument_lines)
file(CONFIGURE OUTPUT ${OV_PICTURE_ARGUMENTS}
     CONTENT "${OV_PICTURE_GENERATOR}\n--table\n${OV_PICTURE_TABLE}\n--draw\n${picture_argument_lines}\n")
set(picture_stamp ${CMAKE_CURRENT_BINARY_DIR}/pictures.stamp)
add_custom_command(
  OUTPUT ${picture_stamp} ${picture_files}
  COMMAND ${OV_PYTHON3} ${OV_PICTURE_GENERATOR} --table ${OV_PICTURE_TABLE} --out ${OV_PICTURE_DIR}
          --draw ${picture_flags} --stamp ${picture_stamp}
  DEPENDS ${OV_PICTURE_TABLE} ${picture_generator_sources} ${picture_artwork} ${picture_font_files}
          ${picture_glyph_table}
  COMMENT "Drawing the program's pictures and cursors"
  VERBATIM)
add_custom_target(pictures DEPENDS ${picture_stamp})

qt5_add_big_resources(picture_resources ${OV_PICTURE_QRC})
# The resource object is made by rules of this folder; the library, declared
# a folder above, needs a target here to wait for it.
add_custom_target(picture_resources DEPENDS ${picture_resources})
add_dependencies(orvella picture_resources)
set_source_files_properties(${OV_PICTURE_ROWS} PROPERTIES SKIP_AUTOGEN ON)
# Compiled on their own: a table change recompiles only the rows, and the
# library's unity batches stay as the hand-written sources make them.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/BitmapResourcePaths.cpp ${OV_PICTURE_ROWS}
  TARGET_DIRECTORY orvella PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(orvella PRIVATE BitmapResourcePaths.cpp ${OV_PICTURE_ROWS} ${picture_resources})
