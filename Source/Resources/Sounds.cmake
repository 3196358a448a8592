# The program's sounds: the About box's opening sound, written at build time
# by the generator in tools/sounds and compiled into the resources as
# ":/About.wav". Included by the folder's CMakeLists.txt.

set(sound_generator ${CMAKE_SOURCE_DIR}/tools/sounds/about_sound.py)
set(sound_about ${CMAKE_CURRENT_BINARY_DIR}/sounds/About.wav)
add_custom_command(
  OUTPUT ${sound_about}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/sounds
  COMMAND ${OV_PYTHON3} ${sound_generator} ${sound_about}
  DEPENDS ${sound_generator}
  COMMENT "Writing the program's sounds"
  VERBATIM)
set(sound_qrc ${CMAKE_CURRENT_BINARY_DIR}/Sounds.qrc)
file(CONFIGURE OUTPUT ${sound_qrc} CONTENT
"<RCC>
  <qresource prefix=\"/\">
    <file alias=\"About.wav\">${sound_about}</file>
  </qresource>
</RCC>
")
qt5_add_resources(sound_resources ${sound_qrc})
# The resource source is made by rules of this folder; the library, declared
# a folder above, needs a target here to wait for it.
add_custom_target(sound_resources DEPENDS ${sound_resources})
add_dependencies(orvella sound_resources)
set_source_files_properties(${sound_resources} TARGET_DIRECTORY orvella PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                            SKIP_AUTOGEN ON)
target_sources(orvella PRIVATE ${sound_resources})
