# The Windows sources cannot be built here (there is no Qt for Windows), but
# they can be checked: a test configures the project for Windows with the
# MinGW-w64 cross compiler and syntax-checks the files of that build whose
# Windows compile can differ from the Linux one: those that branch on the
# platform or include a platform's own header, themselves or through a
# project header (tools/windows_syntax_check). It is among the longest tests,
# so it starts first, and runs beside the others.
add_test(NAME windows_syntax_check
  COMMAND ${PROJECT_SOURCE_DIR}/tools/windows_syntax_check/run
    ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/windows_syntax_check ${CMAKE_BUILD_TYPE})
set_tests_properties(windows_syntax_check PROPERTIES
  TIMEOUT 1800
  COST 1000)

# Which files it picks, on made-up trees.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME windows_syntax_check_selection
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/windows_syntax_check/platform_files_test.py)
endif()
