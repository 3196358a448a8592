# The built-in drum patterns: one ".ovd" pattern file per name, written at
# build time by the generator in tools/drum-patterns together with their
# resource list, and compiled into the resources under ":/drum_patterns".
# Included by the folder's CMakeLists.txt.

set(drum_pattern_generator ${CMAKE_SOURCE_DIR}/tools/drum-patterns/drum_patterns.py)
set(drum_pattern_folder ${CMAKE_CURRENT_BINARY_DIR}/drum_patterns)
set(drum_pattern_qrc ${drum_pattern_folder}/DrumPatterns.qrc)
add_custom_command(
  OUTPUT ${drum_pattern_qrc}
  COMMAND ${OV_PYTHON3} ${drum_pattern_generator} ${drum_pattern_folder}
  DEPENDS ${drum_pattern_generator}
  COMMENT "Writing the built-in drum patterns"
  VERBATIM)
qt5_add_resources(drum_pattern_resources ${drum_pattern_qrc})
# The resource source is made by rules of this folder; the library, declared
# a folder above, needs a target here to wait for it.
add_custom_target(drum_pattern_resources DEPENDS ${drum_pattern_resources})
add_dependencies(orvella drum_pattern_resources)
set_source_files_properties(${drum_pattern_resources} TARGET_DIRECTORY orvella PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                            SKIP_AUTOGEN ON)
target_sources(orvella PRIVATE ${drum_pattern_resources})
