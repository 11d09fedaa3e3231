# qlm_add_library(<name> DIRS <dir>... [LINK <lib>...])
# Builds a library (static, or shared with QLM_SHARED_LIBS) from every .cpp
# under the given folders of src/.
# A library without sources yet becomes an INTERFACE library so that its
# users link the same way before and after it gets code.
function(qlm_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} ${QLM_LIBRARY_KIND} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    qlm_compile_in_units(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# A library compiles its sources a few to one unit, QLM_UNIT_SIZE of them at
# most (1: each on its own): most of a source's compile time goes to the
# headers all of them share. A unit takes the sources of one folder only, so
# the sources of a folder keep their file-local names apart (those of
# different folders may meet), and a source added to a folder changes the
# units of that folder alone: the others keep their objects in the compiler
# cache. A folder's sources are dealt out evenly over its units.
set(QLM_UNIT_SIZE 8 CACHE STRING "Sources of a folder compiled as one unit in the program's libraries")

function(qlm_compile_in_units target)
  if(QLM_UNIT_SIZE LESS 2)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(folders)
  foreach(source IN LISTS sources)
    if(source MATCHES "^${PROJECT_SOURCE_DIR}/src/.*\\.cpp$")
      get_filename_component(folder ${source} DIRECTORY)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    set(in_folder)
    foreach(source IN LISTS sources)
      get_filename_component(source_folder ${source} DIRECTORY)
      if(source_folder STREQUAL folder)
        list(APPEND in_folder ${source})
      endif()
    endforeach()
    list(LENGTH in_folder count)
    math(EXPR units "(${count} + ${QLM_UNIT_SIZE} - 1) / ${QLM_UNIT_SIZE}")
    file(RELATIVE_PATH unit_name ${PROJECT_SOURCE_DIR}/src ${folder})
    string(REPLACE "/" "_" unit_name ${unit_name})
    set(index 0)
    foreach(source IN LISTS in_folder)
      math(EXPR unit "${index} * ${units} / ${count}")
      set_property(SOURCE ${source} PROPERTY UNITY_GROUP ${unit_name}_${unit})
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
