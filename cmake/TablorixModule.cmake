# One static library per app module folder. Modules are linked into app.so
# and, directly, into the test executables of their behaviour area.
#
#   tablorix_add_module(<target> SOURCES <files...> [DEPS <targets...>])
function(tablorix_add_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  tablorix_warnings(${target})
endfunction()
