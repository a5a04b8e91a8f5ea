# One Qt Test executable per behaviour area, registered with CTest and run on
# the offscreen platform with a private home, runtime and documents folder so
# that tests never touch the user's files or each other.
#
#   tablorix_add_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>])
function(tablorix_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test tablorix_test_support tablorix_test_plugin_folder ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY TABLORIX_TESTS ${name})
  tablorix_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(sandbox ${CMAKE_BINARY_DIR}/test_sandbox/${name})
  file(MAKE_DIRECTORY ${sandbox}/home ${sandbox}/runtime)
  file(CHMOD ${sandbox}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${sandbox}/home;XDG_RUNTIME_DIR=${sandbox}/runtime;XDG_CONFIG_HOME=${sandbox}/home/.config;XDG_DATA_HOME=${sandbox}/home/.local/share;XDG_DOCUMENTS_DIR=${sandbox}/home/Documents;TABLORIX_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/TablorixSharedTestLink.cmake)
