# Rebuilds the notation font with its script and compares it with the
# committed file, byte for byte.
#   cmake -DOV_PYTHON=... -DOV_SOURCE_DIR=... -DOV_OUTPUT=... -P CompareNotationFont.cmake

execute_process(
  COMMAND ${OV_PYTHON} ${OV_SOURCE_DIR}/tools/notation-font/build_font.py ${OV_OUTPUT}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The notation font script failed (${built})")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${OV_OUTPUT} ${OV_SOURCE_DIR}/Source/Resources/Fonts/Belmor12.ttf
  RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "Source/Resources/Fonts/Belmor12.ttf is not what tools/notation-font/build_font.py builds: "
                      "run the script and commit its output")
endif()
