# Programs of the Linux build: their .rc is compiled by windres into the binary resource
# file that Windows would embed, and that file is embedded in turn, for the layer to read.
find_program(WINDRES_EXECUTABLE NAMES i686-w64-mingw32-windres REQUIRED)

# program_resources(<target> <file.rc> [DEPENDS files...]): an object library that embeds
# the compiled resources and registers them before WinMain runs.
function(program_resources target rc)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "DEPENDS")
    set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
    set(src ${CMAKE_CURRENT_BINARY_DIR}/${target}.res.cpp)
    add_custom_command(
        OUTPUT ${res}
        COMMAND ${WINDRES_EXECUTABLE} -O res -I ${CMAKE_CURRENT_SOURCE_DIR}
                ${CMAKE_CURRENT_SOURCE_DIR}/${rc} -o ${res}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${rc} ${ARG_DEPENDS}
        COMMENT "Compiling resources ${rc}"
        VERBATIM)
    add_custom_command(
        OUTPUT ${src}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${res} -DOUTPUT=${src}
                -P ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
        DEPENDS ${res} ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
        VERBATIM)
    add_library(${target} OBJECT ${src})
    target_link_libraries(${target} PUBLIC win32)
    set_target_properties(${target} PROPERTIES RES_FILE ${res})
endfunction()

# add_win32_program(<name> SOURCES <files...> [RC <file.rc> [RC_DEPENDS <files...>]]) defines
#   <name>_program    the program's own code, for the executable and its tests
#   <name>_resources  its compiled resources, for a program that has an .rc
#   <name>            the executable, which imports liblorvex.so at load time
function(add_win32_program name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "RC" "SOURCES;RC_DEPENDS")
    add_library(${name}_program OBJECT ${ARG_SOURCES})
    target_link_libraries(${name}_program PUBLIC canlink PRIVATE win32_program)
    if(ARG_RC)
        program_resources(${name}_resources ${ARG_RC} DEPENDS ${ARG_RC_DEPENDS})
    endif()
    add_executable(${name})
    link_program(${name} ${name})
endfunction()

# link_program(<executable> <name>): links the code and resources of program <name>, with
# canlink before the library it imports (the linker keeps only libraries already needed).
function(link_program executable name)
    target_link_libraries(${executable} PRIVATE ${name}_program $<TARGET_NAME_IF_EXISTS:${name}_resources>
                          canlink lorvex win32_main)
endfunction()

# add_import_test(<name>): checks that program <name> imports liblorvex.so and that, where the
# library cannot be found, the loader refuses to start it. The check runs a copy linked without
# the build tree's search path, as an installed program would be.
function(add_import_test name)
    add_executable(${name}_without_search_path)
    set_target_properties(${name}_without_search_path PROPERTIES SKIP_BUILD_RPATH TRUE)
    link_program(${name}_without_search_path ${name})
    add_test(NAME ${name}_needs_lorvex
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}>
                     -DCOPY=$<TARGET_FILE:${name}_without_search_path>
                     -DLAYER_DIR=$<TARGET_FILE_DIR:win32>
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_needs_lorvex.cmake)
endfunction()
