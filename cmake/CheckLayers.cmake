# The layer check: every #include "folder/file.h" under src/ names a header of the including
# file's own folder or of a folder before it in the layer order, and every source folder has
# its place in that order. Run by CTest as
#   cmake -DSOURCE_DIR=<root> -DFOLDERS=<folder;folder;...> -P CheckLayers.cmake
# FOLDERS lists the folders bottom first, as the top CMakeLists.txt orders them.
if(NOT SOURCE_DIR OR NOT FOLDERS)
  message(FATAL_ERROR "CheckLayers.cmake needs SOURCE_DIR and FOLDERS")
endif()
string(REPLACE "," ";" FOLDERS "${FOLDERS}")

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(source IN LISTS sources)
  get_filename_component(here ${source} DIRECTORY)
  if(here STREQUAL "")
    continue()   # the program's entry point stands above every layer
  endif()
  list(FIND FOLDERS ${here} here_at)
  if(here_at LESS 0)
    string(APPEND faults "  src/${source}: folder ${here} has no place in the layer order\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
    get_filename_component(there ${header} DIRECTORY)
    if(there STREQUAL "" OR there STREQUAL here)
      continue()
    endif()
    list(FIND FOLDERS ${there} there_at)
    if(there_at LESS 0)
      string(APPEND faults "  src/${source}: includes ${header}, of no folder in the layer order\n")
    elseif(there_at GREATER here_at)
      string(APPEND faults "  src/${source}: includes ${header}, of a layer above ${here}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layer order:\n${faults}")
endif()
list(LENGTH sources count)
message(STATUS "Layer order kept by ${count} files")
