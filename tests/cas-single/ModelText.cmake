# cmake -DDRIVER=<cas-write> -DDESIGN=<json> -DOUT=<folder> [-DOPTIONS=<opts>]
#       (-DHEADER=<file> -DFILECHECK=<FileCheck> -DCHECKS=<file> -DPREFIX=<p> | -DEXPECT_ERROR=<text>)
#       -P ModelText.cmake
# Writes the models of a design and checks the lines of one header against
# the check file exactly (blanks included), or expects the driver to refuse
# the design with a message and to write nothing.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${DRIVER}" ${OPTIONS} "${DESIGN}" "${OUT}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)

if(DEFINED EXPECT_ERROR)
  if(rc EQUAL 0)
    message(FATAL_ERROR "cas-write accepted ${DESIGN}")
  endif()
  string(FIND "${err}" "${EXPECT_ERROR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "cas-write did not say '${EXPECT_ERROR}': ${err}")
  endif()
  if(EXISTS "${OUT}")
    file(GLOB written "${OUT}/*")
    if(written)
      message(FATAL_ERROR "cas-write wrote ${written} for a refused design")
    endif()
  endif()
  return()
endif()

if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cas-write failed on ${DESIGN}: ${err}")
endif()
execute_process(COMMAND "${FILECHECK}" --strict-whitespace --match-full-lines --check-prefix=${PREFIX}
                        "${CHECKS}" --input-file "${OUT}/${HEADER}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OUT}/${HEADER} does not match the ${PREFIX} lines of ${CHECKS}")
endif()
file(REMOVE_RECURSE "${OUT}")
