# kelq_add_tcltest(NAME FILE [IN_SHELL])
# Runs the tcltest FILE with tclsh, or with IN_SHELL inside the tool shell
# (which has the library loaded and adds its own commands). The test sees
# the built library in KELQ_PIC_TASKS_LIB and the tool shell in
# KELQ_SHELL; it fails when any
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
  cmake_parse_arguments(arg "IN_SHELL" "" "" ${ARGN})
  get_filename_component(file_abs ${FILE} ABSOLUTE)
  set(runner ${KELQ_TCLSH})
  if(arg_IN_SHELL)
    set(runner $<TARGET_FILE:kelq>)
  endif()
  add_test(NAME ${NAME}
           COMMAND ${runner} ${KELQ_TCLTEST_RUNNER} ${file_abs}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(env "KELQ_PIC_TASKS_LIB=$<TARGET_FILE:kelq_pic_tasks>")
  # The shell is instrumented itself and needs no preloaded runtimes.
  if(KELQ_TCLTEST_PRELOAD AND NOT arg_IN_SHELL)
    list(APPEND env "LD_PRELOAD=${KELQ_TCLTEST_PRELOAD}")
  endif()
  if(TARGET kelq)
    list(APPEND env "KELQ_SHELL=$<TARGET_FILE:kelq>")
  endif()
  if(KELQ_SANITIZE)
    # The system's compiler, which the build flows start, runs without the
    # preloaded runtimes (tests/sanitizer-tools).
    list(APPEND env "PATH=${PROJECT_SOURCE_DIR}/tests/sanitizer-tools:$ENV{PATH}")
  endif()
  set_tests_properties(${NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
