# velmarisk_add_library(<target> [PUBLIC ...] [PRIVATE ...] [INTERN <header>...])
# A static library of the folder's sources (shared with VELMARISK_SHARED).
# Its headers are included as <folder>/<Header>.h. Users of the library see only its public headers (all
# but those listed after INTERN) and those of what it links PUBLIC: each
# library gets an include folder of its own in the build tree that forwards
# to the real headers, so no project-wide include path exists. PUBLIC names
# what the public headers include, PRIVATE what only the sources and the
# internal headers need. The library itself and <target>_intern (for its
# tests) see the internal headers and the PRIVATE dependencies too. Every
# dependency must exist: a missing one fails the configure.
function(velmarisk_add_library target)
  cmake_parse_arguments(L "" "" "PUBLIC;PRIVATE;INTERN" ${ARGN})
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${target}: unknown arguments ${L_UNPARSED_ARGUMENTS} (PUBLIC, PRIVATE, INTERN)")
  endif()
  foreach(dep ${L_PUBLIC} ${L_PRIVATE})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${target}: dependency ${dep} is no target (missing, or added after ${target})")
    endif()
  endforeach()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A sub-folder with a CMakeLists.txt of its own is a library of its own.
  file(GLOB_RECURSE eigene CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(e ${eigene})
    get_filename_component(dir ${e} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(VELMARISK_SHARED)
    add_library(${target} SHARED ${srcs})
    install(TARGETS ${target} LIBRARY)
  else()
    add_library(${target} STATIC ${srcs})
  endif()

  get_filename_component(prefix ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(oeffentlich ${CMAKE_BINARY_DIR}/include/${target})
  set(intern ${CMAKE_BINARY_DIR}/include-intern/${target})
  file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(h ${L_INTERN})
    if(NOT h IN_LIST headers)
      message(FATAL_ERROR "${target}: INTERN names ${h}, which does not exist")
    endif()
  endforeach()
  set(geschrieben)
  foreach(h ${headers})
    set(text "#pragma once\n#include \"${CMAKE_CURRENT_SOURCE_DIR}/${h}\"\n")
    if(NOT h IN_LIST L_INTERN)
      file(CONFIGURE OUTPUT ${oeffentlich}/${prefix}/${h} CONTENT "${text}")
      list(APPEND geschrieben ${oeffentlich}/${prefix}/${h})
    endif()
    file(CONFIGURE OUTPUT ${intern}/${prefix}/${h} CONTENT "${text}")
    list(APPEND geschrieben ${intern}/${prefix}/${h})
  endforeach()
  # Headers that were moved, deleted or made internal since the last run.
  file(GLOB_RECURSE vorhanden ${oeffentlich}/*.h ${intern}/*.h)
  foreach(f ${vorhanden})
    if(NOT f IN_LIST geschrieben)
      file(REMOVE ${f})
    endif()
  endforeach()

  target_include_directories(${target} PUBLIC ${oeffentlich} PRIVATE ${intern})
  target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})

  add_library(${target}_intern INTERFACE)
  target_include_directories(${target}_intern INTERFACE ${intern})
  target_link_libraries(${target}_intern INTERFACE ${target} ${L_PRIVATE})
endfunction()

# Adds every sub-folder that has a CMakeLists.txt (tools, benchmarks, fuzzers).
function(velmarisk_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${dirs})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
