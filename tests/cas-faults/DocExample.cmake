# cmake -DEXAMPLE=<json taken from the doc> -DDEMO=<demo/mac.json> -P DocExample.cmake
# The design-format document says its example is demo/mac.json: the two
# are one JSON value.
file(READ "${EXAMPLE}" example)
file(READ "${DEMO}" demo)
string(JSON same EQUAL "${example}" "${demo}")
if(NOT same)
  message(FATAL_ERROR "the example of the design-format document is not ${DEMO}")
endif()
