# cmake -DDRIVER=<cas-write> -DMODELS=<folder of designs> -DDEMO=<demo design> -DWORK=<folder>
#       -DWRITER=<ON|OFF> -P DriverChecks.cmake
# The driver's contract as a user sees it: a refused design names the place
# and leaves the output folder as it was; two runs write the same bytes;
# two functions that would write one file are refused.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/out")
file(WRITE "${WORK}/out/keep.txt" "untouched")

function(expect_refusal design needle)
  execute_process(COMMAND "${DRIVER}" "${design}" "${WORK}/out"
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${design}: exit status ${rc}, expected 1")
  endif()
  string(FIND "${err}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${design}: message '${err}' lacks '${needle}'")
  endif()
  file(GLOB left RELATIVE "${WORK}/out" "${WORK}/out/*")
  if(NOT left STREQUAL "keep.txt")
    message(FATAL_ERROR "${design}: the output folder changed: ${left}")
  endif()
endfunction()

expect_refusal("${MODELS}/bad_operand.json" "/functions/0/blocks/0/ops/0/args/0: no value named 'nothing'")
expect_refusal("${WORK}/missing.json" "missing.json: cannot open the design file")

execute_process(COMMAND "${DRIVER}" --bogus RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "an unknown option gave exit status ${rc}, expected 2")
endif()

if(NOT WRITER)
  return()
endif()

expect_refusal("${MODELS}/clash.json" "would write a_b.cas.h")

foreach(run 1 2)
  execute_process(COMMAND "${DRIVER}" --monitor --debug "${DEMO}" "${WORK}/run${run}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${run} of the demo design failed with ${rc}")
  endif()
endforeach()
file(GLOB files RELATIVE "${WORK}/run1" "${WORK}/run1/*")
list(LENGTH files count)
if(count LESS 3)
  message(FATAL_ERROR "the demo design wrote only ${files}")
endif()
foreach(f IN LISTS files)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/run1/${f}" "${WORK}/run2/${f}" RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "two runs wrote different ${f}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
