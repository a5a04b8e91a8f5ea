# The Windows sources cannot be built here (there is no Qt for Windows), but
# they can be checked: a test configures the project for Windows with the
# MinGW-w64 cross compiler and syntax-checks every file that build compiles
# (tools/windows_syntax_check). It is the longest test, so it starts first,
# and runs beside the others: its compiles fill the cores while they wait on
# sockets and timers.
add_test(NAME windows_syntax_check
  COMMAND ${PROJECT_SOURCE_DIR}/tools/windows_syntax_check/run
    ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/windows_syntax_check ${CMAKE_BUILD_TYPE})
set_tests_properties(windows_syntax_check PROPERTIES
  TIMEOUT 1800
  COST 1000)
