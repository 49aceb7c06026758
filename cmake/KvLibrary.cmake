# Libraries follow the folders: every source under the listed folders belongs
# to the target, so adding a class never means editing a build file.
#
# kv_library(NAME <target> DIRS <dir>... [RECURSE] [LINK <libs>...] [PCH <header>])
#
# Common/pch.h is compiled once, in kv_pch, and every library that names it
# reuses that one: each copy cost the better part of a minute on a small machine.

# Call once, after kv_wxbase exists.
function(kv_core_pch)
  add_library(kv_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_anchor.cpp)
  if(KV_SHARED_LIBS)
    # Reused by the shared libraries, whose code is position-independent.
    set_target_properties(kv_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_include_directories(kv_pch PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(kv_pch PUBLIC kv_wxbase)
  target_precompile_headers(kv_pch PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/Common/pch.h>)
endfunction()

# Precompiled header for `target`: the shared core one, or its own.
function(kv_target_pch target header)
  if(header STREQUAL "${CMAKE_SOURCE_DIR}/Common/pch.h")
    target_precompile_headers(${target} REUSE_FROM kv_pch)
  else()
    target_precompile_headers(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${header}>)
  endif()
endfunction()

function(kv_library)
  cmake_parse_arguments(KV "RECURSE" "NAME;PCH" "DIRS;LINK;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(d ${KV_DIRS})
    if(KV_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    endif()
    list(APPEND srcs ${found})
  endforeach()
  foreach(ex ${KV_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(srcs)
    add_library(${KV_NAME} ${KV_LIB_TYPE} ${srcs})
    target_include_directories(${KV_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${KV_NAME} PUBLIC ${KV_LINK})
    if(KV_PCH)
      kv_target_pch(${KV_NAME} ${KV_PCH})
    endif()
  else()
    add_library(${KV_NAME} INTERFACE)
    target_include_directories(${KV_NAME} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${KV_NAME} INTERFACE ${KV_LINK})
  endif()
endfunction()
