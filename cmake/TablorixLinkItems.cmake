# What a target links as the build graph's readers see it: the items of its
# <property> (LINK_LIBRARIES or INTERFACE_LINK_LIBRARIES), LINK_ONLY wrappers
# taken off; other generator expressions and directory markers are left out.
#
#   tablorix_link_items(<target> <property> <out variable>)

include_guard(GLOBAL)

function(tablorix_link_items target property out)
  get_target_property(items ${target} ${property})
  set(result)
  foreach(item IN LISTS items)
    if(item MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
      list(APPEND result ${CMAKE_MATCH_1})
    elseif(item MATCHES "^\\$<" OR item MATCHES "^::@")
      continue()
    elseif(item)
      list(APPEND result ${item})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
