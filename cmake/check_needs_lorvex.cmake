# A program imports liblorvex.so by name, and the loader refuses to start it without the
# library, before any of the program's own code runs (which would print its window).
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[liblorvex\\.so\\]")
    message(FATAL_ERROR "${PROGRAM} does not import liblorvex.so:\n${dynamic}")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${LAYER_DIR} ${COPY}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error TIMEOUT 20)
if(result EQUAL 0 OR NOT error MATCHES "liblorvex\\.so" OR NOT output STREQUAL "")
    message(FATAL_ERROR "started without liblorvex.so (result ${result}):\n${output}\n${error}")
endif()
