# Warnings, sanitizers and compiler caching shared by every target.

add_compile_options(-Wall -Wextra)

if(OV_SANITIZE)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_program(OV_CCACHE ccache)
if(OV_CCACHE)
  # Precompiled headers need these sloppiness settings to be cacheable.
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${OV_CCACHE})
endif()

# Every target that includes Qt shares one precompiled header.
set(OV_PCH_HEADER ${CMAKE_SOURCE_DIR}/Source/Pch.h)
