# The include check on fixture trees: a clean tree passes; a tree with forbidden includes fails
# and names the file, the line and both modules of each; a table with a cycle is refused.
#
#   cmake -DCHECKER=cmake/CheckIncludes.cmake -P tests/cmake/CheckIncludesTest.cmake
cmake_minimum_required(VERSION 3.25)
set(data "${CMAKE_CURRENT_LIST_DIR}/data")
set(failures 0)

function(run_check tree table)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${data}/${tree} -DMODULES=${data}/${table} -P "${CHECKER}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(code "${code}" PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_outcome what expected)
  if(expected AND NOT code EQUAL 0)
    message(SEND_ERROR "expected ${what} to pass, it exited with ${code}\n--- check output:\n${output}")
  elseif(NOT expected AND code EQUAL 0)
    message(SEND_ERROR "expected ${what} to fail, it passed\n--- check output:\n${output}")
  endif()
endfunction()

function(expect_text text)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "expected the check to print:\n  ${text}\n--- check output:\n${output}")
  endif()
endfunction()

run_check(clean Modules.cmake)
expect_outcome("the clean tree" TRUE)
expect_text("4 files, 4 project includes, all within the module graph")

run_check(bad Modules.cmake)
expect_outcome("the tree with forbidden includes" FALSE)
expect_text("engine/base/Base.h:4: module engine_base includes \"engine/top/TopParts.h\" of module engine_top, which engine_base does not use (${data}/Modules.cmake)")
expect_text("game/Game.h:4: module game includes \"engine/missing/Missing.h\", which belongs to no module")
expect_text("2 include(s) outside the module graph")

run_check(clean Cyclic.cmake)
expect_outcome("a table with a cycle" FALSE)
string(REGEX REPLACE "[ \n]+" " " output "${output}")
expect_text("the module graph has a cycle: engine_base -> engine_top -> engine_base")
