# Tests of the layer's pure parts: code pages, the C runtime's number formats, and the
# resource readers, the latter on resources compiled by windres.
set(pure_tests_dir ${CMAKE_CURRENT_LIST_DIR})
set(resources_fixture_rc ${pure_tests_dir}/fixtures/resources_dialogs.rc)
set(resources_fixture ${CMAKE_CURRENT_BINARY_DIR}/resources_dialogs.res)
add_custom_command(
    OUTPUT ${resources_fixture}
    COMMAND ${WINDRES_EXECUTABLE} -O res ${resources_fixture_rc} -o ${resources_fixture}
    DEPENDS ${resources_fixture_rc}
    COMMENT "Compiling the resource reader fixture"
    VERBATIM)

set(pure_test_sources
    text_code_page_test.cpp
    crt_format_fixed_test.cpp
    crt_parse_atof_test.cpp
    crt_sprintf_test.cpp
    crt_redirect_test.cpp
    crt_redirect_order_test.cpp
    crt_redirect_probe.c
    resources_res_file_test.cpp
    resources_dialog_template_test.cpp
    resources_icon_image_test.cpp)
list(TRANSFORM pure_test_sources PREPEND ${pure_tests_dir}/)
add_executable(win32_pure_tests ${pure_test_sources} ${resources_fixture})
target_compile_definitions(win32_pure_tests PRIVATE RESOURCES_FIXTURE="${resources_fixture}")
# Compiled as the programs are, with the redirecting C headers first.
target_link_libraries(win32_pure_tests PRIVATE win32_crt_redirect win32_text win32_resources
                      GTest::gtest_main)

# A locale whose decimal point is a comma, to show that atof ignores the process locale;
# built here because few systems install one. Without it that test is skipped.
find_program(LOCALEDEF_EXECUTABLE localedef)
if(LOCALEDEF_EXECUTABLE AND EXISTS /usr/share/i18n/locales/fr_FR)
    set(pure_locales ${CMAKE_CURRENT_BINARY_DIR}/locales)
    add_custom_command(
        OUTPUT ${pure_locales}/fr_FR.UTF-8/LC_NUMERIC
        COMMAND ${CMAKE_COMMAND} -E make_directory ${pure_locales}
        COMMAND ${LOCALEDEF_EXECUTABLE} -c -i fr_FR -f UTF-8 ${pure_locales}/fr_FR.UTF-8
        COMMENT "Building a French locale for the atof tests"
        VERBATIM)
    target_sources(win32_pure_tests PRIVATE ${pure_locales}/fr_FR.UTF-8/LC_NUMERIC)
    gtest_discover_tests(win32_pure_tests PROPERTIES ENVIRONMENT LOCPATH=${pure_locales})
else()
    gtest_discover_tests(win32_pure_tests)
endif()
