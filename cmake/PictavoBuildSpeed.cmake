# How much of the build's time goes where it is not needed.
#
# Debug information: "lines" (the default) keeps the file and line of every address, which
# is what backtraces, sanitizer reports and profilers show; "full" adds variables and types
# for a debugger (-DPICTAVO_DEBUG_INFO=full). Full information of this template-heavy code
# costs about a third of the compile time and most of the link time.
set(PICTAVO_DEBUG_INFO "lines" CACHE STRING "Debug information of RelWithDebInfo and Debug builds: lines or full")
set_property(CACHE PICTAVO_DEBUG_INFO PROPERTY STRINGS lines full)
if(PICTAVO_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
elseif(NOT PICTAVO_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "PICTAVO_DEBUG_INFO must be 'lines' or 'full', not '${PICTAVO_DEBUG_INFO}'")
endif()

# Precompiled headers (cmake/pch): the standard, JSON and GoogleTest headers are parsed once
# per target instead of once per file.
option(PICTAVO_PCH "Precompile the standard, JSON and GoogleTest headers of the big targets" ON)
if(PICTAVO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # With the standard headers read first, GCC 12's optimiser reports out-of-bounds copies
  # inside std::string's own code that cannot happen (as -Wrestrict in CMakeLists.txt); those stay
  # warnings.
  add_compile_options(-Wno-error=array-bounds)
endif()
# ccache caches files built on a precompiled header only when told that the header's
# macros and time stamps may be trusted.
if(PICTAVO_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND
   NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "CCACHE_SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# pictavo_precompile(TARGET KIND): KIND "common" for libraries, "test" for test programs.
function(pictavo_precompile target kind)
  if(NOT PICTAVO_PCH)
    return()
  endif()
  if(kind STREQUAL "test")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/Test.h)
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/Common.h)
  endif()
endfunction()

# The linker: lld, else gold, else the default; both link the big test programs several
# times faster than the default one.
include(CheckLinkerFlag)
foreach(linker lld gold)
  check_linker_flag(CXX -fuse-ld=${linker} PICTAVO_HAS_LD_${linker})
  if(PICTAVO_HAS_LD_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()
