# kelq_add_tcltest(NAME FILE)
# Runs the tcltest FILE with tclsh. The test sees the built library in
# KELQ_PIC_TASKS_LIB and the tool shell in KELQ_SHELL; it fails when any
# tcltest case fails, when the file raises an error, or when no case ran.
set(KELQ_TCLTEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/../tests/common/run_tcltest.tcl)

# tclsh itself is not instrumented: with sanitizers on, their runtimes are
# preloaded so the instrumented library can load into it.
set(KELQ_TCLTEST_PRELOAD "")
if(KELQ_SANITIZE)
  foreach(rt libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${rt}
                    OUTPUT_VARIABLE rt_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(rt_path ${rt_path} REALPATH)
    list(APPEND KELQ_TCLTEST_PRELOAD ${rt_path})
  endforeach()
  string(REPLACE ";" ":" KELQ_TCLTEST_PRELOAD "${KELQ_TCLTEST_PRELOAD}")
endif()

function(kelq_add_tcltest NAME FILE)
  get_filename_component(file_abs ${FILE} ABSOLUTE)
  add_test(NAME ${NAME}
           COMMAND ${KELQ_TCLSH} ${KELQ_TCLTEST_RUNNER} ${file_abs}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(env "KELQ_PIC_TASKS_LIB=$<TARGET_FILE:kelq_pic_tasks>")
  if(KELQ_TCLTEST_PRELOAD)
    list(APPEND env "LD_PRELOAD=${KELQ_TCLTEST_PRELOAD}")
  endif()
  if(TARGET kelq)
    list(APPEND env "KELQ_SHELL=$<TARGET_FILE:kelq>")
  endif()
  set_tests_properties(${NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
