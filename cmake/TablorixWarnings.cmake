# Project code builds clean under -Wall -Wextra; this is applied per target so
# that system headers keep their own rules.
function(tablorix_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
  # Every target of the project comes through here, so this is also where it
  # gets its batched compile and the shared precompiled header.
  if(COMMAND tablorix_build_speed)
    tablorix_build_speed(${target})
  endif()
endfunction()
