# cmake -DEXE=<program> -DWORKDIR=<folder> [-DARGS=<a;b>] -P KelqRunInFolder.cmake
# Runs the program in a freshly made folder and fails unless it exits with 0.
# The folder is removed after a pass and kept after a failure.
if(NOT EXE OR NOT WORKDIR)
  message(FATAL_ERROR "EXE and WORKDIR are required")
endif()
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(COMMAND "${EXE}" ${ARGS} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} exited with '${rc}'; its files are kept in ${WORKDIR}")
endif()
file(REMOVE_RECURSE "${WORKDIR}")
