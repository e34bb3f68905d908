# Per-target settings shared by every library, program and test of graph2d.

# Warnings are set per target, never globally, so that third-party code
# (GoogleTest, Qt headers) is not judged by them.
function(graph2d_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wdouble-promotion)
  if(GRAPH2D_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O3 reports overlapping copies inside std::string's own
  # inlined code where there are none (GCC bug 105329: assigning a literal
  # to a string, "-" + text); the warning says nothing of this code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Every stored result must be rounded exactly as written: no fused
# multiply-add contraction, and never fast-math.
function(graph2d_numerics target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

function(graph2d_target target)
  graph2d_warnings(${target})
  graph2d_numerics(${target})
endfunction()
