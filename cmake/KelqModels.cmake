# Model tests: a design file goes through the compiler driver (cas-write)
# at build time, a SystemC test bench is compiled against the generated
# headers and the runtime headers, and CTest runs the simulation in a fresh
# folder of its own; the test passes when the bench exits with 0.
#
#   kelq_add_model_test(NAME <name> DESIGN <design.json> BENCH <bench.cpp>
#                       [SOURCES <more.cpp>...] [WRITER_OPTIONS <opt>...]
#                       [ARGS <arg>...] [LABELS <label>...])
#
# The bench finds the headers as "<function>.cas.h" and "header.cas.h".
# Without the model writer in the build the test is left out.

set(KELQ_RUN_IN_FOLDER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KelqRunInFolder.cmake)

function(kelq_add_model_test)
  cmake_parse_arguments(ARG "" "NAME;DESIGN;BENCH" "SOURCES;WRITER_OPTIONS;ARGS;LABELS" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_DESIGN OR NOT ARG_BENCH)
    message(FATAL_ERROR "kelq_add_model_test needs NAME, DESIGN and BENCH")
  endif()
  if(NOT TARGET cas_model_writer OR NOT TARGET cas-write)
    message(STATUS "model test ${ARG_NAME} left out: no model writer in this build")
    return()
  endif()
  get_filename_component(design ${ARG_DESIGN} ABSOLUTE)
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.model)
  set(stamp ${gen}/.written)

  # The folder is emptied first so that no header of an earlier run survives.
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${gen}
    COMMAND $<TARGET_FILE:cas-write> ${ARG_WRITER_OPTIONS} ${design} ${gen}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS cas-write cas_model_writer ${design}
    COMMENT "Writing the models of ${ARG_NAME}"
    VERBATIM)
  add_custom_target(${ARG_NAME}_models DEPENDS ${stamp})

  add_executable(${ARG_NAME} ${ARG_BENCH} ${ARG_SOURCES})
  add_dependencies(${ARG_NAME} ${ARG_NAME}_models)
  set_target_properties(${ARG_NAME} PROPERTIES CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
  # Generated code is checked by simulation, not by our warning set.
  target_include_directories(${ARG_NAME} SYSTEM PRIVATE ${gen})
  if(TARGET kelq_casrt)
    target_link_libraries(${ARG_NAME} PRIVATE kelq_casrt)
  else()
    target_include_directories(${ARG_NAME} SYSTEM PRIVATE ${PROJECT_SOURCE_DIR}/host/casrt/include)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE PkgConfig::SYSTEMC)

  add_test(NAME ${ARG_NAME}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${ARG_NAME}> -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.run
            "-DARGS=${ARG_ARGS}" -P ${KELQ_RUN_IN_FOLDER_SCRIPT})
  set_tests_properties(${ARG_NAME} PROPERTIES
    ENVIRONMENT "SYSTEMC_DISABLE_COPYRIGHT_MESSAGE=1"
    LABELS "model;${ARG_LABELS}")
endfunction()
