# tidewell_module(<name> [CORE src...] [GUI src...] [CORE_TESTS test...] [GUI_TESTS test...])
#
# Declares one module folder. CORE sources go into the Qt-free tidewell_core,
# GUI sources into tidewell_gui. CORE_TESTS are GoogleTest files under
# tests/<name>/ linked into tidewell_core_tests; each GUI_TESTS file under
# tests/<name>/ becomes its own Qt Test executable run offscreen.
function(tidewell_module name)
    cmake_parse_arguments(PARSE_ARGV 1 MOD "" "" "CORE;GUI;CORE_TESTS;GUI_TESTS")
    if(MOD_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tidewell_module(${name}): unknown arguments ${MOD_UNPARSED_ARGUMENTS}")
    endif()
    set(test_dir ${PROJECT_SOURCE_DIR}/tests/${name})

    if(MOD_CORE)
        target_sources(tidewell_core PRIVATE ${MOD_CORE})
    endif()
    foreach(test IN LISTS MOD_CORE_TESTS)
        target_sources(tidewell_core_tests PRIVATE ${test_dir}/${test})
    endforeach()

    if(NOT TIDEWELL_BUILD_GUI)
        return()
    endif()
    if(MOD_GUI)
        target_sources(tidewell_gui PRIVATE ${MOD_GUI})
    endif()
    foreach(test IN LISTS MOD_GUI_TESTS)
        get_filename_component(test_name ${test} NAME_WE)
        add_executable(${test_name} ${test_dir}/${test})
        target_include_directories(${test_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(${test_name} PRIVATE tidewell_gui tidewell_test_support Qt6::Test)
        add_test(NAME ${test_name} COMMAND ${test_name})
        set_tests_properties(${test_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TIDEWELL_LOG=" TIMEOUT 120)
    endforeach()
endfunction()
