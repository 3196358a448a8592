# Stable unity batches. CMake's default batching cuts a target's whole source
# list into runs of eight, so one file added early in the list shifts every
# later batch and a small change recompiles most of the library. Here each
# source joins a batch named after its folder (its program's folder, in a
# test program) and a hash of its file name: adding a file changes its own batch
# only (or the batches of its folder or program, when they grow past a
# multiple of the batch size).
#
# Batch sizes follow what a batch was measured to cost (clang, sanitizers,
# -O0): a library batch costs 4 to 8 seconds for the headers it reads,
# whatever its length, and little more per line, so the library's batches
# hold 24 files of one folder. A test batch spends most of its time on the
# code the test macros, the fixtures and the standard templates expand to,
# which every batch compiles again for itself: eight batches of a program's
# folders compiled as one took 29 s where they took 68 s apart. So a test
# program's batches are cut from all of its sources together, 16 files
# each, and a changed test still rebuilds in seconds.

set(OV_UNITY_FILES_PER_GROUP 16)
set(OV_UNITY_LIBRARY_FILES_PER_GROUP 24)

function(ov_stable_unity_groups target)
  get_target_property(type ${target} TYPE)
  get_target_property(target_dir ${target} SOURCE_DIR)
  if(type MATCHES "LIBRARY")
    set(files_per_group ${OV_UNITY_LIBRARY_FILES_PER_GROUP})
    set(per_folder TRUE)
  else()
    set(files_per_group ${OV_UNITY_FILES_PER_GROUP})
    set(per_folder FALSE)
  endif()
  get_target_property(sources ${target} SOURCES)
  set(dirs "")
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$" OR src MATCHES "\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${target_dir}/${src}")
    endif()
    # A test program's batches are named after the program's folder (a
    # source that programs of one folder share takes one name in all).
    if(per_folder)
      get_filename_component(dir "${src}" DIRECTORY)
    else()
      set(dir "${target_dir}")
    endif()
    # Sources that must not share a batch with the others (CImg's macros)
    # name a family of their own and share batches among themselves.
    get_source_file_property(family "${src}" TARGET_DIRECTORY ${target} OV_UNITY_FAMILY)
    if(family)
      set(dir "${dir}/${family}")
    endif()
    string(MD5 dir_key "${dir}")
    list(APPEND dirs ${dir_key})
    list(APPEND ov_files_${dir_key} "${src}")
    set(ov_dir_${dir_key} "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir_key IN LISTS dirs)
    list(LENGTH ov_files_${dir_key} count)
    math(EXPR buckets "(${count} + ${files_per_group} - 1) / ${files_per_group}")
    file(RELATIVE_PATH rel_dir "${CMAKE_SOURCE_DIR}" "${ov_dir_${dir_key}}")
    string(MAKE_C_IDENTIFIER "${rel_dir}" group_prefix)
    foreach(src IN LISTS ov_files_${dir_key})
      # A program's folders may hold files of the same name: its sources
      # go by their path below the program's folder.
      if(per_folder)
        get_filename_component(name "${src}" NAME)
      else()
        file(RELATIVE_PATH name "${target_dir}" "${src}")
      endif()
      string(MD5 name_hash "${name}")
      string(SUBSTRING "${name_hash}" 0 6 name_hash)
      math(EXPR bucket "0x${name_hash} % ${buckets}")
      set_source_files_properties("${src}" TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP "${group_prefix}_${bucket}")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# Every target with more than one source of its own.
function(ov_stable_unity_groups_in directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "LIBRARY|EXECUTABLE")
      ov_stable_unity_groups(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    ov_stable_unity_groups_in("${subdir}")
  endforeach()
endfunction()

# Compiles the target's sources below the folders with the compile options
# given, in their unity batches too (a batch is one source file of its own,
# named after its group). Such sources cannot take the target's precompiled
# header, which was made with the target's own options: the batches take one
# of their own, made with those options (ov_precompile_headers_with). A
# source kept out of the batches takes neither.
function(ov_compile_folders_with target options)
  get_target_property(target_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(sources ${target} SOURCES)
  get_target_property(unity ${target} UNITY_BUILD)
  set(folders ${ARGN})
  set(groups "")
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$" OR src MATCHES "\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${src}")
      set(src "${target_dir}/${src}")
    endif()
    set(inside FALSE)
    foreach(folder IN LISTS folders)
      if(src MATCHES "^${folder}/")
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      continue()
    endif()
    get_source_file_property(skip "${src}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(group "${src}" TARGET_DIRECTORY ${target} UNITY_GROUP)
    if(unity AND NOT skip AND group)
      list(APPEND groups "${group}")
    else()
      set_property(SOURCE "${src}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${options})
      set_property(SOURCE "${src}" TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES groups)
  if(groups)
    ov_precompile_headers_with(${target} "${options}" pch_options)
  endif()
  foreach(group IN LISTS groups)
    set(batch "${binary_dir}/CMakeFiles/${target}.dir/Unity/unity_${group}_cxx.cxx")
    set_property(SOURCE "${batch}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${options} ${pch_options})
    set_property(SOURCE "${batch}" TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
    if(pch_options)
      set_property(SOURCE "${batch}" TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS ${OV_PCH_FILE})
    endif()
  endforeach()
endfunction()

# The target's precompiled headers made once more with the compile options
# given, by an object library of their own that compiles as the target does;
# sets out_var to the options that include them, and OV_PCH_FILE in the
# caller to the file made. The options the headers take from the command
# line (the optimisation level among them: __OPTIMIZE__) must be those of
# the units that include them. A target without precompiled headers, or a
# compiler this does not know, leaves out_var empty.
function(ov_precompile_headers_with target options out_var)
  set(${out_var} "" PARENT_SCOPE)
  get_target_property(headers ${target} PRECOMPILE_HEADERS)
  if(NOT headers OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang|GNU")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "${target}_pch${options}" helper)
  set(owner "${CMAKE_CURRENT_BINARY_DIR}/${helper}.cpp")
  file(CONFIGURE OUTPUT "${owner}" CONTENT "// Owns the precompiled headers of ${target}'s units built with ${options}.\n")
  add_library(${helper} OBJECT "${owner}")
  set_target_properties(${helper} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
  target_link_libraries(${helper} PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  target_include_directories(${helper} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${helper} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    target_compile_definitions(${helper} PRIVATE ${target}_EXPORTS)
  endif()
  target_compile_options(${helper} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> ${options})
  target_precompile_headers(${helper} PRIVATE ${headers})
  add_dependencies(${target} ${helper})
  # The compiler finds the precompiled file beside the header it includes.
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${helper}.dir")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(OV_PCH_FILE "${dir}/cmake_pch.hxx.pch" PARENT_SCOPE)
  else()
    set(OV_PCH_FILE "${dir}/cmake_pch.hxx.gch" PARENT_SCOPE)
  endif()
  set(${out_var} -Winvalid-pch -include "${dir}/cmake_pch.hxx" PARENT_SCOPE)
endfunction()
