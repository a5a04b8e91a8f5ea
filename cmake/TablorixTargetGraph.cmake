# Writes the targets of one source folder and what they link, as CMake sees
# them once every CMakeLists is read, for the layering checks under
# tests/layering. The file is a JSON object of targets by name, each with its
# type, its folder, its sources (absolute paths) and the items it links
# (LINK_ONLY wrappers taken off; other generator expressions left out):
#
#   tablorix_export_target_graph(<source folder> <output file>)
#
# Call it deferred to the end of the configure, so that links added after the
# folder was read are in it too.

include(${CMAKE_CURRENT_LIST_DIR}/TablorixLinkItems.cmake)

function(_tablorix_graph_json_string value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

function(_tablorix_graph_json_list out)
  set(items)
  foreach(value IN LISTS ARGN)
    _tablorix_graph_json_string("${value}" quoted)
    list(APPEND items "${quoted}")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

function(_tablorix_graph_targets_under dir out)
  get_property(result DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tablorix_graph_targets_under(${sub} more)
    list(APPEND result ${more})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tablorix_export_target_graph dir file)
  _tablorix_graph_targets_under(${dir} targets)
  set(entries)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "_LIBRARY$" AND NOT type STREQUAL "EXECUTABLE")
      continue()   # custom targets and utilities link nothing
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(property INTERFACE_LINK_LIBRARIES)
    else()
      set(property LINK_LIBRARIES)
    endif()
    tablorix_link_items(${target} ${property} links)
    get_target_property(sources ${target} SOURCES)
    set(paths)
    foreach(source IN LISTS sources)
      if(source AND NOT source MATCHES "^\\$<")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
        list(APPEND paths ${path})
      endif()
    endforeach()
    _tablorix_graph_json_string("${target}" name)
    _tablorix_graph_json_string("${type}" type_text)
    _tablorix_graph_json_string("${folder}" folder_text)
    _tablorix_graph_json_list(links_text ${links})
    _tablorix_graph_json_list(sources_text ${paths})
    list(APPEND entries
      "  ${name}: {\"type\": ${type_text}, \"folder\": ${folder_text},\n    \"links\": ${links_text},\n    \"sources\": ${sources_text}}")
  endforeach()
  list(JOIN entries ",\n" body)
  # Rewritten only when it changed, so that nothing reruns for an unchanged graph.
  file(WRITE ${file}.new "{\n${body}\n}\n")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
