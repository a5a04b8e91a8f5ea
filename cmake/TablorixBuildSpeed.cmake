# What keeps a clean build cheap as the tree grows: the sources of a library
# compile in batches (one compiler start and one parse of the common headers
# per batch instead of per file), and every target reuses one precompiled
# header of Qt, JSON and QCoro.
#
#   tablorix_build_speed(<target>)   called for every library and executable
# lld links several times faster than the default linker, which matters most
# for the many test executables; without it the default linker serves.
option(TABLORIX_FAST_LINKER "Link with lld when the compiler can use it" ON)
if(TABLORIX_FAST_LINKER AND NOT MSVC AND NOT CMAKE_CROSSCOMPILING)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TABLORIX_HAS_LLD)
  if(TABLORIX_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

option(TABLORIX_UNITY_BUILD "Compile the sources of each target in batches" ON)
option(TABLORIX_PCH "Reuse one precompiled header of Qt, JSON and QCoro" ON)
# Six of the hundred libraries have more than 16 sources, so a larger batch
# changes only those, where merging their batches gave mixed savings.
set(TABLORIX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per batch")

function(tablorix_pch_includes target)
  target_include_directories(${target} SYSTEM PRIVATE
    $<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:QCoro6::Coro,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:QCoro6::Core,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:nlohmann_json::nlohmann_json,INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

if(TABLORIX_PCH)
  # A precompiled header only serves code compiled with the same settings:
  # libraries are position independent (-fPIC), executables PIE (-fPIE), so
  # there is one host of each kind. Windows has no such difference, and one
  # host serves both.
  set(pch_dir ${PROJECT_SOURCE_DIR}/cmake/pch)
  add_library(tablorix_pch_lib STATIC ${pch_dir}/pch_host.cpp)
  set(pch_hosts tablorix_pch_lib)
  if(WIN32)
    set(TABLORIX_PCH_EXE_HOST tablorix_pch_lib)
  else()
    add_executable(tablorix_pch_exe ${pch_dir}/pch_host_main.cpp)
    set(TABLORIX_PCH_EXE_HOST tablorix_pch_exe)
    list(APPEND pch_hosts tablorix_pch_exe)
  endif()
  # The tests' code and the stand-ins compile with TABLORIX_TEST_CODE_OPTIONS
  # (an optimisation level of their own, which the header must share), so
  # they have hosts of their own.
  set(TABLORIX_PCH_TEST_LIB_HOST tablorix_pch_lib)
  set(TABLORIX_PCH_TEST_EXE_HOST ${TABLORIX_PCH_EXE_HOST})
  if(TABLORIX_TEST_CODE_OPTIONS AND NOT WIN32)
    add_library(tablorix_pch_test_lib STATIC ${pch_dir}/pch_host.cpp)
    add_executable(tablorix_pch_test_exe ${pch_dir}/pch_host_main.cpp)
    foreach(host tablorix_pch_test_lib tablorix_pch_test_exe)
      target_compile_options(${host} PRIVATE ${TABLORIX_TEST_CODE_OPTIONS})
      list(APPEND pch_hosts ${host})
    endforeach()
    set(TABLORIX_PCH_TEST_LIB_HOST tablorix_pch_test_lib)
    set(TABLORIX_PCH_TEST_EXE_HOST tablorix_pch_test_exe)
  endif()
  # The compiler also refuses it where a macro defined for the host is not
  # defined for the user, so the host sees the headers but none of the
  # QT_<module>_LIB macros that differ between targets.
  foreach(host IN LISTS pch_hosts)
    tablorix_pch_includes(${host})
    target_compile_definitions(${host} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
    # Qt asks its users for -fPIC, which executables then get after -fPIE;
    # the host needs the same flags or the header is refused.
    target_compile_options(${host} PRIVATE $<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_OPTIONS>)
    target_precompile_headers(${host} PRIVATE ${pch_dir}/common_headers.h)
    set_target_properties(${host} PROPERTIES AUTOMOC OFF EXCLUDE_FROM_ALL ON)
    if(NOT MSVC)
      target_compile_options(${host} PRIVATE -Wall -Wextra)
    endif()
  endforeach()
  # Qt's headers tag the objects with the Qt version, which links against Core.
  foreach(host tablorix_pch_exe tablorix_pch_test_exe)
    if(TARGET ${host})
      target_link_libraries(${host} PRIVATE $<TARGET_FILE:Qt6::Core>)
    endif()
  endforeach()

  # The tests that link Qt Widgets also share Qt Test, which is about a fifth
  # of each test's compile. Qt Test reads the QT_<module>_LIB macros, so this
  # host links the modules every such test has (the test support's and
  # Widgets) and no others.
  # Qt Test also passes each target's own folders as macros that its headers
  # read, which would make the header differ per folder; the tests find no
  # data by those folders, so only the module macro is kept.
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  add_executable(tablorix_pch_test ${pch_dir}/pch_host_main.cpp)
  tablorix_pch_includes(tablorix_pch_test)
  target_link_libraries(tablorix_pch_test PRIVATE Qt6::Core Qt6::Network Qt6::HttpServer Qt6::Test Qt6::Widgets)
  target_compile_definitions(tablorix_pch_test PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  target_precompile_headers(tablorix_pch_test PRIVATE ${pch_dir}/test_headers.h)
  set_target_properties(tablorix_pch_test PROPERTIES AUTOMOC OFF EXCLUDE_FROM_ALL ON)
  target_compile_options(tablorix_pch_test PRIVATE ${TABLORIX_TEST_CODE_OPTIONS})
  if(NOT MSVC)
    target_compile_options(tablorix_pch_test PRIVATE -Wall -Wextra)
  endif()
endif()

# moc reads only the project's headers (see moc_project_headers.in). Where the
# shell is missing (Windows hosts) AUTOMOC keeps Qt's own moc.
option(TABLORIX_LEAN_MOC "Run moc without the system include folders" ON)
set(TABLORIX_MOC_EXECUTABLE "")
if(TABLORIX_LEAN_MOC AND CMAKE_HOST_UNIX AND TARGET Qt6::moc)
  get_target_property(TABLORIX_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  if(TABLORIX_REAL_MOC)
    set(TABLORIX_MOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc_project_headers)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/moc_project_headers.in ${TABLORIX_MOC_EXECUTABLE}
      @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
  endif()
endif()

# Whether <target> reaches <wanted> through what it links and what those pass
# on to their users (link-only entries pass on no compile definitions).
function(tablorix_links_to target wanted out)
  set(seen)
  get_target_property(queue ${target} LINK_LIBRARIES)
  while(queue)
    list(POP_FRONT queue t)
    if(t STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(t MATCHES "^\\$<" OR NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(next ${t} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Run once every CMakeLists is read, when the tests' links are known.
function(tablorix_choose_test_headers)
  get_property(tests GLOBAL PROPERTY TABLORIX_TESTS)
  foreach(t IN LISTS tests)
    tablorix_links_to(${t} Qt6::Widgets widgets)
    if(widgets)
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM tablorix_pch_test)
    endif()
  endforeach()
endfunction()
if(TABLORIX_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tablorix_choose_test_headers)
endif()

function(tablorix_build_speed target)
  get_target_property(type ${target} TYPE)
  # An executable here is a main, or a folder's tests, which
  # TablorixTesting.cmake batches itself (each test file in a namespace of its
  # own), so only libraries are batched here.
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc AND TABLORIX_MOC_EXECUTABLE)
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${TABLORIX_MOC_EXECUTABLE})
  endif()
  if(TABLORIX_UNITY_BUILD AND NOT type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TABLORIX_UNITY_BATCH_SIZE})
    if(automoc)
      tablorix_batch_mocs(${target})
    endif()
    # Included into a batch file, a source counts as a header to GCC, which
    # then warns about every coroutine frame that holds a type of its
    # anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(TABLORIX_PCH)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    if(folder MATCHES "^(tests|tools)(/|$)")
      set(lib_host ${TABLORIX_PCH_TEST_LIB_HOST})
      set(exe_host ${TABLORIX_PCH_TEST_EXE_HOST})
    else()
      set(lib_host tablorix_pch_lib)
      set(exe_host ${TABLORIX_PCH_EXE_HOST})
    endif()
    if(type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} REUSE_FROM ${exe_host})
    else()
      target_precompile_headers(${target} REUSE_FROM ${lib_host})
    endif()
    # Should the compiler ever refuse the precompiled header (it warns), it
    # reads the headers themselves, so they have to be found.
    tablorix_pch_includes(${target})
    tablorix_skip_pch_for_empty_moc(${target})
  endif()
endfunction()

# A library's moc output compiles inside its last batch rather than as a file
# of its own: that file includes the same headers as the batches, and a
# compiler start of its own parsed them all again, for every library. The
# holder names AUTOMOC's file relative to itself, so that another clone's
# batch is the same text, and asks for it only where it exists (the Windows
# check turns AUTOMOC off where nothing includes a moc file).
function(tablorix_batch_mocs target)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(mocs ${target}_autogen/mocs_compilation.cpp)
  set(holder ${binary_dir}/${target}_mocs.cpp)
  file(CONFIGURE OUTPUT ${holder} CONTENT
"// Generated: ${target}'s moc output, compiled in its batches.
#if __has_include(\"${mocs}\")
#include \"${mocs}\"
#endif
")
  set_source_files_properties(${binary_dir}/${mocs} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${holder} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${holder})
endfunction()

# AUTOMOC's file of a target whose headers declare no Qt meta-objects holds
# nothing (a test includes its own moc output), yet with the precompiled
# header it costs a load of that header, most of a second per target. A
# header missed here only makes that file compile without the shared header.
function(tablorix_skip_pch_for_empty_moc target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(headers)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    if(path MATCHES "\\.(h|hpp)$")
      list(APPEND headers ${path})
    elseif(path MATCHES "^(.*)\\.(cpp|cxx|cc)$")
      # AUTOMOC also reads the header beside a source, listed or not.
      set(stem ${CMAKE_MATCH_1})
      list(APPEND headers ${stem}.h ${stem}.hpp)
    endif()
  endforeach()
  foreach(h IN LISTS headers)
    if(EXISTS ${h})
      file(STRINGS ${h} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(meta)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
