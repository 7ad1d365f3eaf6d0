# Holds every source to the module graph: a file may include headers of its own module and of
# the modules its line in the table uses, nothing else.
#
#   cmake -DSOURCE_DIR=<root> [-DMODULES=<table>] -P cmake/CheckIncludes.cmake
#
# Each forbidden include is printed as "file:line: ..." naming both modules; the script fails
# when there is one, or when the table itself is wrong (a cycle, an unknown module).
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<root> [-DMODULES=<table>] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
if(NOT MODULES)
  set(MODULES "${SOURCE_DIR}/cmake/Modules.cmake")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/ModuleGraph.cmake")
papercut_load_modules("${MODULES}")
file(RELATIVE_PATH table "${SOURCE_DIR}" "${MODULES}")
if(table MATCHES "^\\.\\./")
  set(table "${MODULES}")
endif()

# The top folders that hold modules (engine, services, game, app): an include below one of
# them must name a module.
get_property(modules GLOBAL PROPERTY PAPERCUT_MODULES)
set(tops "")
foreach(name IN LISTS modules)
  get_property(folder GLOBAL PROPERTY PAPERCUT_MODULE_${name}_FOLDER)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(APPEND tops "${top}")
endforeach()
list(REMOVE_DUPLICATES tops)

set(problems 0)
set(files 0)
set(checked 0)
foreach(name IN LISTS modules)
  get_property(uses GLOBAL PROPERTY PAPERCUT_MODULE_${name}_USES)
  papercut_module_sources(sources "${SOURCE_DIR}" ${name} "*.h" "*.cpp")
  foreach(file IN LISTS sources)
    math(EXPR files "${files} + 1")
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
    papercut_scan_includes(includes "${file}")
    foreach(item IN LISTS includes)
      string(REGEX MATCH "^([0-9]+)\\|(.*)$" parts "${item}")
      set(line "${CMAKE_MATCH_1}")
      set(path "${CMAKE_MATCH_2}")
      string(REGEX REPLACE "/.*" "" top "${path}")
      if(NOT path MATCHES "/" OR NOT top IN_LIST tops)
        continue()
      endif()
      math(EXPR checked "${checked} + 1")
      papercut_module_of(owner "${path}")
      if(NOT owner)
        message("${rel}:${line}: module ${name} includes \"${path}\", which belongs to no module")
        math(EXPR problems "${problems} + 1")
      elseif(NOT owner STREQUAL name AND NOT owner IN_LIST uses)
        message("${rel}:${line}: module ${name} includes \"${path}\" of module ${owner}, "
                "which ${name} does not use (${table})")
        math(EXPR problems "${problems} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) outside the module graph")
endif()
message(STATUS "${files} files, ${checked} project includes, all within the module graph")
