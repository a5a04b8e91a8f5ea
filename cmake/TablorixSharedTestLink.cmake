# With TABLORIX_SHARED_TEST_LINK, the executables under tests/ and bench/ link
# one shared library, tablorix_test_modules, made of every static library of
# the project that they use, instead of each linking those archives again: an
# executable's link then reads its own objects and resolves the rest against
# one symbol table. The static libraries and the program stay as they are;
# only those link lines change, once every CMakeLists is read. Each executable
# still compiles with the usage requirements (folders, macros, options) of the
# libraries it names.

include(${CMAKE_CURRENT_LIST_DIR}/TablorixLinkItems.cmake)

# Whether <item> is a library of this project that the shared library takes
# in (a static one) or resolves into its parts (an interface or object one).
function(_tablorix_own_kind item out)
  set(kind "")
  if(TARGET ${item})
    get_target_property(imported ${item} IMPORTED)
    get_target_property(alias ${item} ALIASED_TARGET)
    get_target_property(type ${item} TYPE)
    if(NOT imported AND NOT alias)
      if(type STREQUAL "STATIC_LIBRARY")
        set(kind static)
      elseif(type STREQUAL "INTERFACE_LIBRARY")
        set(kind interface)
      elseif(type STREQUAL "OBJECT_LIBRARY")
        set(kind object)
      endif()
    endif()
  endif()
  set(${out} "${kind}" PARENT_SCOPE)
endfunction()

# Every executable defined under <dir> and its subfolders.
function(_tablorix_executables_under dir out)
  set(result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND result ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _tablorix_executables_under(${sub} more)
    list(APPEND result ${more})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Walks the link graph from <items> over the link properties <properties>:
# <own> gets the project's static, interface and object libraries reached,
# <outside> the rest (Qt, QCoro, system libraries, the project's shared ones).
function(_tablorix_walk items properties own outside)
  set(own_found)
  set(outside_found)
  set(queue ${items})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST own_found OR item IN_LIST outside_found)
      continue()
    endif()
    _tablorix_own_kind(${item} kind)
    if(kind STREQUAL "")
      list(APPEND outside_found ${item})
      continue()
    endif()
    list(APPEND own_found ${item})
    foreach(property IN LISTS properties)
      tablorix_link_items(${item} ${property} next)
      list(APPEND queue ${next})
    endforeach()
  endwhile()
  set(${own} ${own_found} PARENT_SCOPE)
  set(${outside} ${outside_found} PARENT_SCOPE)
endfunction()

function(tablorix_link_tests_shared)
  _tablorix_executables_under(${PROJECT_SOURCE_DIR}/tests executables)
  if(TABLORIX_BUILD_BENCH)
    # This build's benchmarks are only checked to build; the run build's
    # measure.
    _tablorix_executables_under(${PROJECT_SOURCE_DIR}/bench more)
    list(APPEND executables ${more})
  endif()
  set(archives)
  foreach(exe IN LISTS executables)
    tablorix_link_items(${exe} LINK_LIBRARIES direct)
    _tablorix_walk("${direct}" INTERFACE_LINK_LIBRARIES own outside)
    if(NOT own)
      continue()
    endif()
    # Conditional items stay as they were.
    get_target_property(raw ${exe} LINK_LIBRARIES)
    set(kept)
    foreach(item IN LISTS raw)
      if(item MATCHES "^\\$<" AND NOT item MATCHES "^\\$<LINK_ONLY:")
        list(APPEND kept "${item}")
      endif()
    endforeach()
    set(uses_archives FALSE)
    foreach(lib IN LISTS own)
      _tablorix_own_kind(${lib} kind)
      if(kind STREQUAL "static")
        list(APPEND archives ${lib})
        set(uses_archives TRUE)
      endif()
      if(NOT lib IN_LIST direct)
        continue()
      endif()
      if(kind STREQUAL "object")
        # Linked directly, its objects go into the executable itself.
        target_sources(${exe} PRIVATE $<TARGET_OBJECTS:${lib}>)
        add_dependencies(${exe} ${lib})
      endif()
      # What the library gave the compile, without its archive.
      target_include_directories(${exe} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(${exe} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
      target_compile_options(${exe} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_OPTIONS>)
    endforeach()
    if(uses_archives)
      list(APPEND kept tablorix_test_modules)
    endif()
    list(APPEND kept ${outside})
    set_property(TARGET ${exe} PROPERTY LINK_LIBRARIES ${kept})
  endforeach()
  if(NOT archives)
    return()
  endif()

  # The shared library holds every member of those archives and of the
  # archives they use, and links what they link from outside the project.
  _tablorix_walk("${archives}" "LINK_LIBRARIES;INTERFACE_LINK_LIBRARIES" own outside)
  set(members)
  set(member_targets)
  foreach(lib IN LISTS own)
    _tablorix_own_kind(${lib} kind)
    if(kind STREQUAL "static")
      list(APPEND members $<TARGET_FILE:${lib}>)
      list(APPEND member_targets ${lib})
    endif()
  endforeach()
  add_library(tablorix_test_modules SHARED ${PROJECT_SOURCE_DIR}/cmake/pch/pch_host.cpp)
  set_target_properties(tablorix_test_modules PROPERTIES
    AUTOMOC OFF LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(tablorix_test_modules PRIVATE
    -Wl,--whole-archive ${members} -Wl,--no-whole-archive ${outside})
  add_dependencies(tablorix_test_modules ${member_targets})
endfunction()

if(TABLORIX_SHARED_TEST_LINK)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tablorix_link_tests_shared)
endif()
