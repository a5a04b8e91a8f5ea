# Qt Test executables registered with CTest and run on the offscreen platform
# with a private home, runtime and documents folder per test, so that tests
# never touch the user's files or each other.
#
#   tablorix_add_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <s>] [ALONE])
#
# The tests of one folder build into one executable, tests_<folder>, compiled
# in batches of TABLORIX_TEST_BATCH_SIZE test files: a test file costs most of
# its compile in the headers it shares with its neighbours. CTest keeps one
# entry per test file, which runs `tests_<folder> <name> [Qt Test arguments]`.
# Each test file is compiled inside a namespace of its own name, so that the
# helpers, usings and statics of two files never meet; its includes are read
# first at file level, where their include guards then keep them. <name> stays
# a target of its own that the folder's CMakeLists can give compile
# definitions, links and dependencies as before; building it builds the folder.
# A test file with its own main() builds as its own executable, and so does one
# marked ALONE, whose code cannot live in a namespace (it names its own
# file-level helpers from the global namespace, say).
option(TABLORIX_GROUP_TESTS "Build the tests of a folder as one executable" ON)
set(TABLORIX_TEST_BATCH_SIZE 8 CACHE STRING "Test files per batch of a folder's executable")

set(TABLORIX_TESTING_DIR ${CMAKE_CURRENT_LIST_DIR})
# What a test's own target compiles (see tablorix_add_test).
set(TABLORIX_TEST_TARGET_SOURCE ${CMAKE_BINARY_DIR}/tablorix_test_target.cpp)
file(CONFIGURE OUTPUT ${TABLORIX_TEST_TARGET_SOURCE} CONTENT "// Empty: compiled so that a test's target waits for its folder's executable.\n")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Every test reads its business dates from one fixed start of the clock (see
# core/utils/app_clock.h), so a run gives the same result on any day of the
# year and across midnight; another start tries the suite on another day.
set(TABLORIX_TEST_CLOCK_START "2026-06-17T12:00:00" CACHE STRING "The clock's start in every test (local time)")

function(_tablorix_test_sandbox name timeout)
  set(sandbox ${CMAKE_BINARY_DIR}/test_sandbox/${name})
  file(MAKE_DIRECTORY ${sandbox}/home ${sandbox}/runtime ${sandbox}/tmp)
  file(CHMOD ${sandbox}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${sandbox}/home;XDG_RUNTIME_DIR=${sandbox}/runtime;XDG_CONFIG_HOME=${sandbox}/home/.config;XDG_DATA_HOME=${sandbox}/home/.local/share;XDG_DOCUMENTS_DIR=${sandbox}/home/Documents;TABLORIX_BUILD_DIR=${CMAKE_BINARY_DIR};TMPDIR=${sandbox}/tmp;TABLORIX_CLOCK_START=${TABLORIX_TEST_CLOCK_START}")
endfunction()

# The folder's executable: tests/core/utils -> tests_core_utils.
function(_tablorix_folder_executable out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${rel}" id)
  set(${out} ${id} PARENT_SCOPE)
endfunction()

function(tablorix_add_test name)
  cmake_parse_arguments(ARG "ALONE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(main_source)
  foreach(s IN LISTS ARG_SOURCES)
    if(s MATCHES "\\.(cpp|cxx|cc)$")
      list(APPEND main_source ${s})
    endif()
  endforeach()
  set(grouped FALSE)
  list(LENGTH main_source count)
  if(TABLORIX_GROUP_TESTS AND count EQUAL 1 AND NOT ARG_ALONE)
    cmake_path(ABSOLUTE_PATH main_source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    file(STRINGS ${main_source} entry REGEX "^[ \t]*(QTEST_(GUILESS_|APPLESS_)?MAIN|TABLORIX_GUARDED_TEST_MAIN)\\(")
    if(entry)
      set(grouped TRUE)
    endif()
  endif()
  if(NOT grouped)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test tablorix_test_support tablorix_test_plugin_folder ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE TABLORIX_TEST_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
    set_property(GLOBAL APPEND PROPERTY TABLORIX_TESTS ${name})
    tablorix_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    _tablorix_test_sandbox(${name} ${ARG_TIMEOUT})
    return()
  endif()

  # What the folder's CMakeLists gives <name> lands on this stand-in, which
  # compiles nothing; the folder's executable takes it over at the end.
  # A target with nothing to compile would be a phony that waits for
  # nothing, so `scripts/build <name>` would not build the folder's
  # executable: the stand-in compiles one empty file, after the executable.
  _tablorix_folder_executable(exe)
  add_library(${name} OBJECT ${main_source} ${TABLORIX_TEST_TARGET_SOURCE})
  set_source_files_properties(${main_source} PROPERTIES HEADER_FILE_ONLY ON)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF EXCLUDE_FROM_ALL ON
    TABLORIX_TEST_SOURCE ${main_source} TABLORIX_TEST_FILES "${ARG_SOURCES}")
  target_link_libraries(${name} PRIVATE Qt6::Test tablorix_test_support tablorix_test_plugin_folder ${ARG_LIBS})
  add_dependencies(${name} ${exe})
  add_test(NAME ${name} COMMAND ${exe} ${name})
  _tablorix_test_sandbox(${name} ${ARG_TIMEOUT})
  get_directory_property(folder_tests TABLORIX_FOLDER_TESTS)
  if(NOT folder_tests)
    cmake_language(DEFER CALL _tablorix_build_folder_tests)
  endif()
  set_property(DIRECTORY APPEND PROPERTY TABLORIX_FOLDER_TESTS ${name})
endfunction()

# One more CTest entry of a test added above, run with more environment
# (the same screens in another language, say):
#   tablorix_add_test_variant(<test> <suffix> ENVIRONMENT <NAME=value>...)
function(tablorix_add_test_variant test suffix)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set(name ${test}_${suffix})
  get_target_property(kind ${test} TYPE)
  if(kind STREQUAL "EXECUTABLE")
    add_test(NAME ${name} COMMAND ${test})
  else()
    _tablorix_folder_executable(exe)
    add_test(NAME ${name} COMMAND ${exe} ${test})
  endif()
  get_test_property(${test} TIMEOUT timeout)
  _tablorix_test_sandbox(${name} ${timeout})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${ARG_ENVIRONMENT})
endfunction()

# The application object QTEST_MAIN makes follows the Qt modules the test
# itself links, as it would in an executable of its own.
function(_tablorix_test_app_kind test out)
  tablorix_links_to(${test} Qt6::Widgets widgets)
  tablorix_links_to(${test} Qt6::Gui gui)
  if(widgets)
    set(${out} QApplication PARENT_SCOPE)
  elseif(gui)
    set(${out} QGuiApplication PARENT_SCOPE)
  else()
    set(${out} QCoreApplication PARENT_SCOPE)
  endif()
endfunction()

# One batch file of the folder's executable, made when it builds from the
# batch's test files (so that a changed include list needs no new configure).
macro(_tablorix_write_batch)
  if(batch_tests)
    math(EXPR index "${index} + 1")
    set(spec ${work}/batch_${index}.txt)
    set(lines)
    set(depends)
    foreach(bt IN LISTS batch_tests)
      get_target_property(src ${bt} TABLORIX_TEST_SOURCE)
      _tablorix_test_app_kind(${bt} kind)
      string(APPEND lines "${bt} ${kind} ${src}\n")
      list(APPEND depends ${src})
    endforeach()
    file(CONFIGURE OUTPUT ${spec} CONTENT "${lines}")
    string(REPLACE ";" ", " shown "${batch_tests}")
    set(batch ${work}/batch_${index}.cpp)
    add_custom_command(OUTPUT ${batch}
      COMMAND ${Python3_EXECUTABLE} ${TABLORIX_TESTING_DIR}/tablorix_test_batch.py ${spec} ${batch}
      DEPENDS ${spec} ${depends} ${TABLORIX_TESTING_DIR}/tablorix_test_batch.py
      COMMENT "Gathering ${shown} into one batch" VERBATIM)
    set_source_files_properties(${batch} PROPERTIES SKIP_AUTOGEN ON)
    if(batch_defs)
      set_source_files_properties(${batch} PROPERTIES COMPILE_DEFINITIONS "${batch_defs}")
    endif()
    list(APPEND batches ${batch})
    set(batch_tests)
    set(batch_defs)
  endif()
endmacro()

function(_tablorix_build_folder_tests)
  get_directory_property(tests TABLORIX_FOLDER_TESTS)
  _tablorix_folder_executable(exe)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${exe}_batches)
  set(sources)
  set(libs)
  set(deps)
  set(options)
  set(include_dirs)
  # A compile definition given to a test reaches its whole folder (the moc
  # output of a folder's header compiles once for all), unless two tests give
  # the macro different values: such a definition stays with the test's batch,
  # and the test starts a new batch where it disagrees with one in it.
  set(all_defs)
  foreach(t IN LISTS tests)
    get_target_property(defs ${t} COMPILE_DEFINITIONS)
    if(defs)
      list(APPEND all_defs ${defs})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES all_defs)
  set(folder_defs)
  set(split_macros)
  foreach(d IN LISTS all_defs)
    string(REGEX REPLACE "=.*" "" macro "${d}")
    set(values 0)
    foreach(other IN LISTS all_defs)
      string(REGEX REPLACE "=.*" "" other_macro "${other}")
      if(macro STREQUAL other_macro)
        math(EXPR values "${values} + 1")
      endif()
    endforeach()
    if(values GREATER 1)
      list(APPEND split_macros ${macro})
    else()
      list(APPEND folder_defs ${d})
    endif()
  endforeach()
  set(batch_tests)
  set(batch_defs)
  set(batches)
  set(index 0)
  foreach(t IN LISTS tests)
    get_target_property(test_defs ${t} COMPILE_DEFINITIONS)
    set(defs)
    foreach(d IN LISTS test_defs)
      string(REGEX REPLACE "=.*" "" macro "${d}")
      if(macro IN_LIST split_macros)
        list(APPEND defs ${d})
      endif()
    endforeach()
    list(LENGTH batch_tests n)
    set(full FALSE)
    if(n GREATER_EQUAL TABLORIX_TEST_BATCH_SIZE)
      set(full TRUE)
    endif()
    foreach(d IN LISTS defs)
      string(REGEX REPLACE "=.*" "" macro "${d}")
      foreach(have IN LISTS batch_defs)
        string(REGEX REPLACE "=.*" "" other "${have}")
        if(macro STREQUAL other AND NOT d STREQUAL have)
          set(full TRUE)
        endif()
      endforeach()
    endforeach()
    if(full)
      _tablorix_write_batch()
    endif()
    list(APPEND batch_tests ${t})
    list(APPEND batch_defs ${defs})
    list(REMOVE_DUPLICATES batch_defs)

    get_target_property(files ${t} TABLORIX_TEST_FILES)
    foreach(f IN LISTS files)
      cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
      list(APPEND sources ${f})
    endforeach()
    get_target_property(test_libs ${t} LINK_LIBRARIES)
    list(APPEND libs ${test_libs})
    get_target_property(test_deps ${t} MANUALLY_ADDED_DEPENDENCIES)
    if(test_deps)
      list(REMOVE_ITEM test_deps ${exe})
      list(APPEND deps ${test_deps})
    endif()
    foreach(p COMPILE_OPTIONS INCLUDE_DIRECTORIES)
      get_target_property(v ${t} ${p})
      if(v)
        list(APPEND ${p} ${v})
      endif()
    endforeach()
  endforeach()

  _tablorix_write_batch()
  list(REMOVE_DUPLICATES sources)
  list(REMOVE_DUPLICATES libs)
  add_executable(${exe} ${batches} ${sources})
  # The test files compile inside the batches; AUTOMOC still reads them for
  # the moc output each includes at its end.
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.(cpp|cxx|cc)$")
      set_source_files_properties(${s} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${INCLUDE_DIRECTORIES})
  target_compile_options(${exe} PRIVATE ${COMPILE_OPTIONS})
  # The shipped assets, for the tests that read the English texts (support/english_texts.h).
  target_compile_definitions(${exe} PRIVATE TABLORIX_GROUPED_TESTS TABLORIX_TEST_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
                                            ${folder_defs})
  target_link_libraries(${exe} PRIVATE tablorix_test_plugin_folder tablorix_test_group_main ${libs})
  if(deps)
    list(REMOVE_DUPLICATES deps)
    add_dependencies(${exe} ${deps})
  endif()
  set_property(GLOBAL APPEND PROPERTY TABLORIX_TESTS ${exe})
  tablorix_warnings(${exe})
  # A batch includes its test files, which GCC then counts as headers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/TablorixSharedTestLink.cmake)
