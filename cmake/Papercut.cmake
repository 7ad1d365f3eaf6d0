# Builds the module graph of cmake/Modules.cmake: one library per module, linked to exactly the
# modules its line uses, and programs that link every module they stand on whole.
include("${CMAKE_CURRENT_LIST_DIR}/ModuleGraph.cmake")
papercut_load_modules("${CMAKE_CURRENT_LIST_DIR}/Modules.cmake")

# The library of one module: every source file of its folder, so that adding a file never
# needs an edit here.
function(_papercut_module_library name)
  set(lib papercut_${name})
  papercut_module_sources(sources "${CMAKE_SOURCE_DIR}" ${name} "*.cpp")
  if(sources)
    add_library(${lib} STATIC ${sources})
    set(kind PUBLIC)
  else()
    add_library(${lib} INTERFACE)
    set(kind INTERFACE)
  endif()
  target_include_directories(${lib} ${kind} "${CMAKE_SOURCE_DIR}")
  get_property(uses GLOBAL PROPERTY PAPERCUT_MODULE_${name}_USES)
  get_property(links GLOBAL PROPERTY PAPERCUT_MODULE_${name}_LINKS)
  list(TRANSFORM uses PREPEND papercut_)
  if(uses OR links)
    target_link_libraries(${lib} ${kind} ${uses} ${links})
  endif()
endfunction()

# papercut_add_modules(<folder>): the libraries of the modules whose folders lie in <folder>
# (called from that folder's CMakeLists.txt).
function(papercut_add_modules top)
  get_property(modules GLOBAL PROPERTY PAPERCUT_MODULES)
  foreach(name IN LISTS modules)
    get_property(folder GLOBAL PROPERTY PAPERCUT_MODULE_${name}_FOLDER)
    get_property(program GLOBAL PROPERTY PAPERCUT_MODULE_${name}_PROGRAM)
    if(NOT program AND (folder STREQUAL top OR folder MATCHES "^${top}/"))
      _papercut_module_library(${name})
    endif()
  endforeach()
endfunction()

# papercut_link_program(<target> <module or papercut_<module>>...): links an executable to the
# given modules (a program module: the modules it uses) and every module below them, each
# library whole (every object file, so that every PC_REGISTER_COMPONENT and PC_REGISTER_RECORD
# in it runs even when nothing refers to its file).
function(papercut_link_program target)
  set(names "")
  foreach(item IN LISTS ARGN)
    string(REGEX REPLACE "^papercut_" "" name "${item}")
    list(APPEND names ${name})
  endforeach()
  # Done at the end of the folder's CMakeLists.txt, after the target's other links: the modules
  # those bring in (the test support library needs core) join the whole libraries, which go
  # last, so the linker never lists a module, and every object in it, twice.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _papercut_finish_program [[${target}]] ${names})")
endfunction()

# The modules a link item brings in: itself when it is a module's library, else those of the
# libraries it links.
function(_papercut_modules_linked_by item)
  if(NOT TARGET "${item}" OR item IN_LIST seen)
    return()
  endif()
  list(APPEND seen "${item}")
  get_property(modules GLOBAL PROPERTY PAPERCUT_MODULES)
  string(REGEX REPLACE "^papercut_" "" name "${item}")
  if(name IN_LIST modules AND item STREQUAL "papercut_${name}")
    list(APPEND found ${name})
  else()
    get_target_property(links "${item}" INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      _papercut_modules_linked_by("${link}")
    endforeach()
  endif()
  set(seen "${seen}" PARENT_SCOPE)
  set(found "${found}" PARENT_SCOPE)
endfunction()

function(_papercut_finish_program target)
  set(seen "")
  set(found "")
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    _papercut_modules_linked_by("${link}")
  endforeach()
  papercut_module_closure(closure ${ARGN} ${found})
  set(whole "")
  set(plain "")
  foreach(name IN LISTS closure)
    get_property(program GLOBAL PROPERTY PAPERCUT_MODULE_${name}_PROGRAM)
    if(program)
      continue()
    endif()
    get_target_property(type papercut_${name} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND whole papercut_${name})
    else()
      list(APPEND plain papercut_${name})
    endif()
  endforeach()
  list(JOIN whole "," items)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${items}>" ${plain})
  # The same libraries also come in plainly through other libraries' links; they are linked
  # whole all the same.
  set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${items}")
endfunction()

# papercut_modules_included_by(<out> <file>...): the libraries of the modules whose headers the
# files include (for programs such as tests, whose own folders are no modules).
function(papercut_modules_included_by out)
  set(libs "")
  foreach(file IN LISTS ARGN)
    papercut_scan_includes(includes "${file}")
    foreach(item IN LISTS includes)
      string(REGEX REPLACE "^[0-9]+\\|" "" path "${item}")
      papercut_module_of(name "${path}")
      if(name)
        get_property(program GLOBAL PROPERTY PAPERCUT_MODULE_${name}_PROGRAM)
        if(NOT program)
          list(APPEND libs papercut_${name})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libs)
  set(${out} "${libs}" PARENT_SCOPE)
endfunction()
