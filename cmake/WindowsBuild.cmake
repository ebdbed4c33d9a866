# The Windows build: the program sources, unchanged, against the real Windows headers. The
# programs link at load time against lorvex.dll through an import library made from its
# export list, so a missing DLL stops them before any of their code runs.
enable_language(RC)
find_program(DLLTOOL_EXECUTABLE NAMES i686-w64-mingw32-dlltool REQUIRED)

set(lorvex_import ${CMAKE_BINARY_DIR}/liblorvex.dll.a)
add_custom_command(
    OUTPUT ${lorvex_import}
    COMMAND ${DLLTOOL_EXECUTABLE} -d ${PROJECT_SOURCE_DIR}/lorvex/lorvex.def -D lorvex.dll
            -l ${lorvex_import}
    DEPENDS ${PROJECT_SOURCE_DIR}/lorvex/lorvex.def
    VERBATIM)
add_custom_target(lorvex_import_library DEPENDS ${lorvex_import})
add_library(lorvex_import INTERFACE)
add_dependencies(lorvex_import lorvex_import_library)
target_link_libraries(lorvex_import INTERFACE ${lorvex_import})
target_include_directories(lorvex_import INTERFACE ${PROJECT_SOURCE_DIR}/lorvex/include)

add_library(canlink STATIC canlink/can_message.cpp canlink/message_catalogue.cpp canlink/bus_link.cpp)
target_include_directories(canlink PUBLIC ${PROJECT_SOURCE_DIR}/canlink)
target_link_libraries(canlink PUBLIC lorvex_import)

# windows_program(<name> <folder> <sources and .rc...>): a GUI executable.
function(windows_program name folder)
    list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/${folder}/)
    add_executable(${name} WIN32 ${ARGN})
    target_link_libraries(${name} PRIVATE canlink)
    target_link_options(${name} PRIVATE -static-libgcc -static-libstdc++)
endfunction()

windows_program(velmor regulator velmor.cpp velmor.rc)
windows_program(trandor acquisition trandor.cpp trandor.rc)
windows_program(pelvik bytetest pelvik.cpp pelvik.rc)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/bytetest/pelvik.rc APPEND
             PROPERTY OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/bytetest/icon/pelvik.ico)
windows_program(zennick clicktest zennick.cpp)
