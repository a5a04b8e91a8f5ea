# Read once project() has set up the compiler, before any sub-folder.

# The Linux system folders hold the Linux C library, which must never shadow
# MinGW's: they are dropped from every command line, and what the outside
# libraries found there put in them is linked into two narrow folders, in
# the order the Linux compiler searches the two.
list(APPEND CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES /usr/include /usr/include/x86_64-linux-gnu)
set(_outside_headers
  nlohmann                              # nlohmann_json
  openssl x86_64-linux-gnu/openssl      # OpenSSL
  zlib.h zconf.h                        # ZLIB
  jpeglib.h jerror.h jmorecfg.h x86_64-linux-gnu/jconfig.h  # JPEG
  qrencode.h                            # libqrencode
  xlsxwriter.h xlsxwriter               # libxlsxwriter
  sqlite3.h sqlite3ext.h                # SQLite3
  ZXing)                                # ZXing
set(_outside ${CMAKE_BINARY_DIR}/outside_headers)
file(REMOVE_RECURSE ${_outside})
file(MAKE_DIRECTORY ${_outside}/include ${_outside}/include-arch)
foreach(entry IN LISTS _outside_headers)
  if(entry MATCHES "^x86_64-linux-gnu/(.*)")
    file(CREATE_LINK /usr/include/${entry} ${_outside}/include-arch/${CMAKE_MATCH_1} SYMBOLIC)
  else()
    file(CREATE_LINK /usr/include/${entry} ${_outside}/include/${entry} SYMBOLIC)
  endif()
endforeach()
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${_outside}/include ${_outside}/include-arch)

# A Windows build wants an import library for every shared library it links;
# the Linux ones have none, and nothing is linked, so a file stands in. The
# imported targets are global (toolchain file), so this one pass, run once
# every CMakeLists has been read, reaches those found in sub-folders too.
function(_windows_check_stand_in_import_libs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY IMPORTED_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      set_property(TARGET ${t} PROPERTY IMPORTED_IMPLIB ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _windows_check_stand_in_import_libs(${sub})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
  CALL _windows_check_stand_in_import_libs ${CMAKE_SOURCE_DIR})

# moc's output is the same generated code on every platform and the Linux
# build compiles it; here its steps were a fifth of the time, and every
# compile of a target waited for the moc steps of all the libraries below
# it. Only a target whose sources include their moc output keeps it.
function(_windows_check_drop_moc dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(automoc ${t} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(source_dir ${t} SOURCE_DIR)
    set(includes_moc FALSE)
    foreach(s IN LISTS sources)
      if(s MATCHES "\\.cpp$")
        cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE file)
        if(NOT EXISTS ${file})
          continue()
        endif()
        file(STRINGS ${file} lines REGEX "^#include \"(moc_[^\"]*|[^\"]*\\.moc)\"")
        if(lines)
          set(includes_moc TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(NOT includes_moc)
      set_target_properties(${t} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _windows_check_drop_moc(${sub})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
  CALL _windows_check_drop_moc ${CMAKE_SOURCE_DIR})
# The targets that keep moc have no header generated for moc to read, so
# moc need not wait for the libraries they link.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
set(CMAKE_AUTOGEN_PARALLEL 1)

# Qt for Windows gives every target that links it the wide-character API.
add_compile_definitions(UNICODE _UNICODE)

# MinGW builds do not use the manifests listed among a program's sources, so
# windres is shown each one as the resource a MinGW build would embed it as.
function(_windows_check_manifests dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(sources ${t} SOURCES)
    get_target_property(source_dir ${t} SOURCE_DIR)
    foreach(s IN LISTS sources)
      if(s MATCHES "\\.manifest$")
        cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE manifest)
        set(rc ${CMAKE_BINARY_DIR}/windows_manifests/${t}.rc)
        file(WRITE ${rc} "#include <winuser.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"\n")
        add_custom_command(OUTPUT ${rc}.res
          COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${rc} -o ${rc}.res
          DEPENDS ${rc} ${manifest} VERBATIM)
        add_custom_target(${t}_manifest ALL DEPENDS ${rc}.res)
      endif()
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _windows_check_manifests(${sub})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
  CALL _windows_check_manifests ${CMAKE_SOURCE_DIR})
