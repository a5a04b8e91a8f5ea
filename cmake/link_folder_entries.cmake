# cmake -DFROM=<folder> -DTO=<folder> -DKEEP=<name> -P link_folder_entries.cmake
# Links every entry of FROM into TO, but KEEP, which TO has of its own.
file(MAKE_DIRECTORY ${TO})
file(GLOB entries RELATIVE ${FROM} ${FROM}/*)
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL KEEP AND NOT EXISTS ${TO}/${entry})
    file(CREATE_LINK ${FROM}/${entry} ${TO}/${entry} SYMBOLIC)
  endif()
endforeach()
