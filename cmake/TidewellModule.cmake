# tidewell_module(<name> [DEPENDS module...] [CORE src...] [GUI src...] [CORE_TESTS test...]
#                 [GUI_TESTS test...])
#
# Declares one module folder. DEPENDS names the module folders whose headers this one may
# include (the layering check enforces it). CORE sources go into the Qt-free tidewell_core,
# GUI sources into tidewell_gui. CORE_TESTS are GoogleTest files under tests/<name>/ linked
# into tidewell_core_tests; each GUI_TESTS file under tests/<name>/ becomes its own Qt Test
# executable run offscreen.
function(tidewell_module name)
    cmake_parse_arguments(PARSE_ARGV 1 MOD "" "" "DEPENDS;CORE;GUI;CORE_TESTS;GUI_TESTS")
    if(MOD_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "tidewell_module(${name}): unknown arguments ${MOD_UNPARSED_ARGUMENTS}")
    endif()
    set_property(GLOBAL APPEND PROPERTY TIDEWELL_MODULES ${name})
    set_property(GLOBAL PROPERTY TIDEWELL_MODULE_${name}_DEPENDS ${MOD_DEPENDS})
    set_property(GLOBAL PROPERTY TIDEWELL_MODULE_${name}_GUI ${MOD_GUI})
    set_property(GLOBAL PROPERTY TIDEWELL_MODULE_${name}_CORE ${MOD_CORE})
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
        target_link_libraries(${test_name} PRIVATE tidewell_gui tidewell_test_support
                                                   tidewell_test_platform Qt6::Test)
        add_test(NAME ${test_name} COMMAND ${test_name})
        set_tests_properties(${test_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TIDEWELL_LOG=" TIMEOUT 120)
    endforeach()
endfunction()

# Writes what the modules declared and adds the layering check to the tests: a module
# includes only itself and the modules it depends on, and no Qt-free source includes a
# screen's header. src/app (the composition root) may include anything; tools only Qt-free
# headers.
function(tidewell_layering_check)
    get_property(modules GLOBAL PROPERTY TIDEWELL_MODULES)
    set(manifest "set(MODULES ${modules})\n")
    foreach(module IN LISTS modules)
        get_property(depends GLOBAL PROPERTY TIDEWELL_MODULE_${module}_DEPENDS)
        get_property(gui GLOBAL PROPERTY TIDEWELL_MODULE_${module}_GUI)
        get_property(core GLOBAL PROPERTY TIDEWELL_MODULE_${module}_CORE)
        string(APPEND manifest "set(${module}_DEPENDS ${depends})\nset(${module}_GUI ${gui})\n"
                               "set(${module}_CORE ${core})\n")
    endforeach()
    file(WRITE ${PROJECT_BINARY_DIR}/layering-manifest.cmake "${manifest}")
    add_test(NAME include_layering
        COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/layering-manifest.cmake
                -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
endfunction()
