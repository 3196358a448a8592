# Finds every library the program depends on, so that a missing package
# stops the configure step with a clear message instead of a late link error.

find_package(PkgConfig QUIET)

macro(ov_missing what package)
  message(FATAL_ERROR "Missing dependency ${what} (Debian package ${package}). Run scripts/install-deps.")
endmacro()

if(NOT PkgConfig_FOUND)
  ov_missing("pkg-config" "pkg-config")
endif()

find_package(Qt5 5.15 QUIET COMPONENTS Core Gui Widgets PrintSupport Svg Multimedia Network)
foreach(component Core Gui Widgets PrintSupport Svg Multimedia Network)
  if(NOT Qt5${component}_FOUND)
    ov_missing("Qt 5 ${component}" "qtbase5-dev, libqt5svg5-dev, qtmultimedia5-dev")
  endif()
endforeach()

# The program's translations are compiled by lrelease; Qt's own German texts
# come from Debian's translations of Qt. Qt's catalogue file of a language
# loads its module files beside it, so all of them travel together.
find_package(Qt5LinguistTools QUIET)
if(NOT Qt5LinguistTools_FOUND)
  ov_missing("Qt 5 Linguist tools (lrelease)" "qttools5-dev, qttools5-dev-tools")
endif()
set(OV_QT_GERMAN_TRANSLATIONS "")
foreach(module qt qtbase qtmultimedia qtscript qtxmlpatterns)
  unset(ov_qt_translation)
  find_file(ov_qt_translation ${module}_de.qm PATHS /usr/share/qt5/translations NO_DEFAULT_PATH NO_CACHE)
  if(NOT ov_qt_translation)
    ov_missing("Qt's German translation ${module}_de.qm" "qttranslations5-l10n")
  endif()
  list(APPEND OV_QT_GERMAN_TRANSLATIONS ${ov_qt_translation})
endforeach()

pkg_check_modules(FLUIDSYNTH QUIET IMPORTED_TARGET fluidsynth)
if(NOT FLUIDSYNTH_FOUND)
  ov_missing("FluidSynth" "libfluidsynth-dev")
endif()

# The built-in SoundFonts of the synthesizer devices, linked into the
# resources folder beside each program that plays them (never copied into
# the sources).
find_file(OV_SOUNDFONT_FLUIDR3 FluidR3_GM.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH)
if(NOT OV_SOUNDFONT_FLUIDR3)
  ov_missing("the FluidR3 General MIDI SoundFont" "fluid-soundfont-gm")
endif()
find_file(OV_SOUNDFONT_TIMGM6MB TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH)
if(NOT OV_SOUNDFONT_TIMGM6MB)
  ov_missing("the TimGM6mb SoundFont" "timgm6mb-soundfont")
endif()

# ov_link_soundfonts(target): after each link of the target, its folder's
# "resources" sub-folder holds links to the built-in SoundFonts.
function(ov_link_soundfonts target)
  set(folder $<TARGET_FILE_DIR:${target}>/resources)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${OV_SOUNDFONT_FLUIDR3} ${folder}/FluidR3_GM.sf2
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${OV_SOUNDFONT_TIMGM6MB} ${folder}/TimGM6mb.sf2
    VERBATIM)
endfunction()

pkg_check_modules(RTMIDI QUIET IMPORTED_TARGET rtmidi)
if(NOT RTMIDI_FOUND)
  ov_missing("RtMidi" "librtmidi-dev")
endif()

find_package(EXPAT QUIET)
if(NOT EXPAT_FOUND)
  ov_missing("Expat" "libexpat1-dev")
endif()

find_path(CIMG_INCLUDE_DIR CImg.h)
if(NOT CIMG_INCLUDE_DIR)
  ov_missing("CImg" "cimg-dev")
endif()

pkg_check_modules(LEPTONICA QUIET IMPORTED_TARGET lept)
if(NOT LEPTONICA_FOUND)
  ov_missing("Leptonica" "libleptonica-dev")
endif()

pkg_check_modules(TESSERACT QUIET IMPORTED_TARGET tesseract)
if(NOT TESSERACT_FOUND)
  ov_missing("Tesseract" "libtesseract-dev")
endif()

# Tesseract runs its networks on OpenMP (GNU libgomp), which the program
# reaches to keep each engine on its caller's thread.
find_library(OV_GOMP_LIBRARY NAMES gomp libgomp.so.1)
if(NOT OV_GOMP_LIBRARY)
  ov_missing("GNU OpenMP (libgomp)" "libgomp1")
endif()

# The English and German data of the Tesseract text engine, linked into the
# resources folder beside each program that reads text (never copied into
# the sources). Debian's data serves Tesseract's default (LSTM) engine only.
foreach(language eng deu)
  unset(ov_tessdata)
  find_file(ov_tessdata ${language}.traineddata
            PATHS /usr/share/tesseract-ocr/5/tessdata /usr/share/tesseract-ocr/4.00/tessdata NO_DEFAULT_PATH NO_CACHE)
  if(NOT ov_tessdata)
    ov_missing("Tesseract's ${language} language data" "tesseract-ocr-${language}")
  endif()
  set(OV_TESSDATA_${language} ${ov_tessdata})
endforeach()

# ov_link_tessdata(target): after each link of the target, its folder's
# "resources/tesseract" sub-folder holds links to the language data.
function(ov_link_tessdata target)
  set(folder $<TARGET_FILE_DIR:${target}>/resources/tesseract)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${OV_TESSDATA_eng} ${folder}/eng.traineddata
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${OV_TESSDATA_deu} ${folder}/deu.traineddata
    VERBATIM)
endfunction()

# Scanners are reached through SANE.
pkg_check_modules(SANE QUIET IMPORTED_TARGET sane-backends)
if(NOT SANE_FOUND)
  ov_missing("SANE" "libsane-dev")
endif()

pkg_check_modules(POPPLER_QT5 QUIET IMPORTED_TARGET poppler-qt5)
if(NOT POPPLER_QT5_FOUND)
  ov_missing("poppler-qt5" "libpoppler-qt5-dev")
endif()

find_package(TIFF QUIET)
if(NOT TIFF_FOUND)
  ov_missing("libtiff" "libtiff-dev")
endif()

find_path(LAME_INCLUDE_DIR lame/lame.h)
find_library(LAME_LIBRARY mp3lame)
if(NOT LAME_INCLUDE_DIR OR NOT LAME_LIBRARY)
  ov_missing("LAME" "libmp3lame-dev")
endif()

if(OV_BUILD_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    ov_missing("GoogleTest" "libgtest-dev, libgmock-dev")
  endif()
  # QTest presses keys the way the window system does, shortcuts included.
  find_package(Qt5Test QUIET)
  if(NOT Qt5Test_FOUND)
    ov_missing("Qt 5 Test" "qtbase5-dev")
  endif()
endif()
if(OV_BUILD_BENCHMARKS)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    ov_missing("Google Benchmark" "libbenchmark-dev")
  endif()
endif()

# The picture generator runs on Debian's own python3, which sees the Debian
# packages of its modules (a python3 earlier on PATH may not).
set(OV_PYTHON3 /usr/bin/python3 CACHE FILEPATH "Debian's python3, for the picture generator")
execute_process(COMMAND ${OV_PYTHON3} -c "import cairo, fontTools"
                RESULT_VARIABLE ov_python_modules_result OUTPUT_QUIET ERROR_QUIET)
if(NOT ov_python_modules_result EQUAL 0)
  ov_missing("python3 with cairo and fontTools (${OV_PYTHON3})" "python3, python3-cairo, python3-fonttools")
endif()

# Letters in pictures are drawn as outlines from this font.
find_file(OV_TEXT_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(NOT OV_TEXT_FONT)
  ov_missing("the DejaVu Sans font" "fonts-dejavu-core")
endif()
# The lettering of tempo words, jumps and other texts in the notation pictures
# (outlines, drawn by the generator): Liberation Serif Bold Italic.
find_file(OV_WORDS_FONT LiberationSerif-BoldItalic.ttf PATHS /usr/share/fonts/truetype/liberation2 NO_DEFAULT_PATH)
if(NOT OV_WORDS_FONT)
  ov_missing("Liberation Serif Bold Italic" "fonts-liberation2")
endif()
