# tidewell_module(<folder> SHARED|FEATURE|FRAME [DEPENDS folder...] [CORE src...] [GUI src...]
#                 [CORE_TESTS test...] [GUI_TESTS test...])
#
# Declares one module folder under src/ (a service folder such as platform/disks too) and makes
# its targets: tidewell_<folder>_core from the Qt-free CORE sources (the files at the folder's
# top) and tidewell_<folder>_gui from the GUI sources (the files in its gui/ folder), "/" in the
# folder spelled "_". DEPENDS names the folders whose headers this one includes; they become
# the targets' link dependencies.
#
# The kinds are the layers. SHARED folders (platform, common, system, ui) may depend only on
# other shared folders; a FEATURE module (one screen of the window, the tray, the update check)
# only on shared folders, never on another feature; FRAME folders (shell, app) on anything.
# A declaration against these rules stops the configuration; an include the declaration does
# not allow stops the build (cmake/CheckLayering.cmake).
#
# CORE_TESTS are GoogleTest files under tests/<folder>/ linked into tidewell_core_tests; each
# GUI_TESTS file there becomes its own Qt Test program run offscreen.
function(tidewell_module folder kind)
    cmake_parse_arguments(PARSE_ARGV 2 MOD "" "" "DEPENDS;CORE;GUI;CORE_TESTS;GUI_TESTS")
    if(MOD_UNPARSED_ARGUMENTS OR NOT kind MATCHES "^(SHARED|FEATURE|FRAME)$")
        message(FATAL_ERROR "tidewell_module(${folder}): give the kind (SHARED, FEATURE or FRAME) "
                            "first, then DEPENDS, CORE, GUI, CORE_TESTS, GUI_TESTS")
    endif()
    set_property(GLOBAL APPEND PROPERTY TIDEWELL_MODULES ${folder})
    set_property(GLOBAL PROPERTY TIDEWELL_MODULE_${folder}_KIND ${kind})
    set_property(GLOBAL PROPERTY TIDEWELL_MODULE_${folder}_DEPENDS ${MOD_DEPENDS})
    string(REPLACE "/" "_" id ${folder})
    set(test_dir ${PROJECT_SOURCE_DIR}/tests/${folder})

    if(MOD_CORE)
        add_library(tidewell_${id}_core STATIC ${MOD_CORE})
        set_target_properties(tidewell_${id}_core PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
        target_link_libraries(tidewell_${id}_core PUBLIC tidewell_base)
        target_link_libraries(tidewell_core INTERFACE tidewell_${id}_core)
        set_property(GLOBAL APPEND PROPERTY TIDEWELL_CORE_TARGETS ${folder})
    endif()
    foreach(test IN LISTS MOD_CORE_TESTS)
        target_sources(tidewell_core_tests PRIVATE ${test_dir}/${test})
    endforeach()

    if(NOT TIDEWELL_BUILD_GUI)
        return()
    endif()
    if(MOD_GUI)
        add_library(tidewell_${id}_gui STATIC ${MOD_GUI})
        target_link_libraries(tidewell_${id}_gui PUBLIC tidewell_qt)
        if(MOD_CORE)
            target_link_libraries(tidewell_${id}_gui PUBLIC tidewell_${id}_core)
        endif()
        target_link_libraries(tidewell_gui INTERFACE tidewell_${id}_gui)
        set_property(GLOBAL APPEND PROPERTY TIDEWELL_GUI_TARGETS ${folder})
    endif()
    foreach(test IN LISTS MOD_GUI_TESTS)
        get_filename_component(test_name ${test} NAME_WE)
        add_executable(${test_name} ${test_dir}/${test})
        target_include_directories(${test_name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
        target_link_libraries(${test_name} PRIVATE tidewell_gui tidewell_test_support
                                                   tidewell_test_platform tidewell_test_modules Qt6::Test)
        add_test(NAME ${test_name} COMMAND ${test_name})
        set_tests_properties(${test_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TIDEWELL_LOG=" TIMEOUT 120)
    endforeach()
endfunction()

# Links every module's targets to what it declared, once all folders are known, and stops the
# configuration when a declaration breaks the layers.
function(tidewell_link_modules)
    get_property(modules GLOBAL PROPERTY TIDEWELL_MODULES)
    get_property(cores GLOBAL PROPERTY TIDEWELL_CORE_TARGETS)
    get_property(guis GLOBAL PROPERTY TIDEWELL_GUI_TARGETS)
    foreach(module IN LISTS modules)
        get_property(kind GLOBAL PROPERTY TIDEWELL_MODULE_${module}_KIND)
        get_property(depends GLOBAL PROPERTY TIDEWELL_MODULE_${module}_DEPENDS)
        string(REPLACE "/" "_" id ${module})
        foreach(dep IN LISTS depends)
            if(NOT dep IN_LIST modules)
                message(FATAL_ERROR "${module} depends on ${dep}, which is no module folder")
            endif()
            get_property(dep_kind GLOBAL PROPERTY TIDEWELL_MODULE_${dep}_KIND)
            if(NOT kind STREQUAL "FRAME" AND NOT dep_kind STREQUAL "SHARED")
                message(FATAL_ERROR "${module} may not depend on the ${dep_kind} folder ${dep}: a "
                    "module depends only on shared folders. Move what both need to common/, "
                    "system/ or ui/ (see CONTRIBUTING.md).")
            endif()
            string(REPLACE "/" "_" dep_id ${dep})
            # A screens-only folder (ui) serves the module's screens; its engine cannot see it.
            if(module IN_LIST cores AND dep IN_LIST cores)
                target_link_libraries(tidewell_${id}_core PUBLIC tidewell_${dep_id}_core)
            endif()
            if(module IN_LIST guis)
                if(dep IN_LIST guis)
                    target_link_libraries(tidewell_${id}_gui PUBLIC tidewell_${dep_id}_gui)
                else()
                    target_link_libraries(tidewell_${id}_gui PUBLIC tidewell_${dep_id}_core)
                endif()
            endif()
        endforeach()
    endforeach()
endfunction()

# Writes what the modules declared and checks every include against it: as a build step that
# runs whenever a source changes (so `make` stops on a wrong include) and as a test.
function(tidewell_layering_check)
    get_property(modules GLOBAL PROPERTY TIDEWELL_MODULES)
    set(manifest "set(MODULES ${modules})\n")
    foreach(module IN LISTS modules)
        get_property(kind GLOBAL PROPERTY TIDEWELL_MODULE_${module}_KIND)
        get_property(depends GLOBAL PROPERTY TIDEWELL_MODULE_${module}_DEPENDS)
        get_property(cores GLOBAL PROPERTY TIDEWELL_CORE_TARGETS)
        set(core FALSE)
        if(module IN_LIST cores)
            set(core TRUE)
        endif()
        string(APPEND manifest "set(${module}_KIND ${kind})\nset(${module}_DEPENDS ${depends})\n"
                               "set(${module}_CORE ${core})\n")
    endforeach()
    file(WRITE ${PROJECT_BINARY_DIR}/layering-manifest.cmake "${manifest}")
    set(check ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/layering-manifest.cmake
              -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h
         ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h ${PROJECT_SOURCE_DIR}/tools/*.cpp)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/layering.stamp
        COMMAND ${check}
        COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/layering.stamp
        DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake
                ${PROJECT_BINARY_DIR}/layering-manifest.cmake
        COMMENT "Checking the includes between module folders")
    add_custom_target(tidewell_layering ALL DEPENDS ${PROJECT_BINARY_DIR}/layering.stamp)
    add_test(NAME include_layering COMMAND ${check})
endfunction()
