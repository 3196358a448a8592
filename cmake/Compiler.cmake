# Warnings, sanitizers, build speed and compiler caching shared by every
# target.

add_compile_options(-Wall -Wextra)

# g++ lets every function the shared library exports be replaced at load
# time, so it neither inlines nor calls directly the library's own small
# functions from within it; nothing in this program is replaced that way.
# (clang assumes so already.)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-semantic-interposition)
endif()

if(OV_SANITIZE)
  # -O0 for most of the program: most test bodies take milliseconds, and
  # -O1 costs about three times the compile of a batch. The parts whose
  # tests spend their time in the program's own loops compile at -O1 (the
  # top CMakeLists.txt).
  # g++ leaves float-cast-overflow out of "undefined": named so that both
  # compilers check that a double converted to an integer fits.
  add_compile_options(-O0 -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # Sanitizer reports need functions, files and lines, not variables: line
  # tables only, which keeps the objects and the link several times smaller.
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
endif()

# lld links the large test programs in a fraction of the time of ld.bfd.
option(OV_USE_LLD "Link with lld when it is installed" ON)
find_program(OV_LLD ld.lld)
if(OV_USE_LLD AND OV_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Unity builds: batches sized by what they cost to compile keep a one-file
# change quick to rebuild (cmake/UnityGroups.cmake sizes and makes them).
option(OV_UNITY_BUILD "Compile sources in unity batches" ON)
set(CMAKE_UNITY_BUILD ${OV_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

find_program(OV_CCACHE ccache)
if(OV_CCACHE)
  # Precompiled headers need these sloppiness settings to be cacheable.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${OV_CCACHE})
  # A precompiled header from the cache may come from another checkout,
  # whose headers have other modification times: clang must not reject it
  # for them.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()

# Every target that includes Qt shares one precompiled header.
set(OV_PCH_HEADER ${CMAKE_SOURCE_DIR}/Source/Pch.h)
