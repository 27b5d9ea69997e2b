# glim_add_test(glim_<module>_<area>_tests SOURCES a.cpp b.cpp LIBS lib1 lib2
#               [APPLICATION Core|Widgets] [ENVIRONMENT_MODIFICATION ...])
# One GoogleTest executable per module area, every case listed in ctest under its module's label
# (the first folder of its path, below tests/ for the shared ones: ctest -L ui). Each links the test-support library, whose
# main() sets the headless platforms; APPLICATION adds the Qt application object the cases need.
if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# The test framework's headers, which every test file reads.
set(GLIM_TEST_COMMON_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

function(glim_add_test name)
    cmake_parse_arguments(ARG "OWN_MAIN" "APPLICATION" "SOURCES;LIBS;LABELS;ENVIRONMENT_MODIFICATION" ${ARGN})
    if(NOT BUILD_TESTING)
        return()
    endif()
    # Said plainly rather than let the words fall into LIBS.
    if(ARG_OWN_MAIN)
        message(FATAL_ERROR "${name}: every test program takes main() from tests/support; "
                            "APPLICATION Core|Widgets gives it a Qt application object")
    endif()
    if(ARG_LABELS)
        message(FATAL_ERROR "${name}: each test program carries its module's label and no other")
    endif()
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "${name}: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT name MATCHES "^glim_[a-z0-9]+(_[a-z0-9]+)*_tests$")
        message(FATAL_ERROR "${name}: test programs are named glim_<module>_<area>_tests")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} glim_test_support)
    string(TOLOWER "${ARG_APPLICATION}" ARG_APPLICATION_LOWER)
    if(ARG_APPLICATION STREQUAL "Core")
        target_link_libraries(${name} PRIVATE glim_test_core_application)
    elseif(ARG_APPLICATION STREQUAL "Widgets")
        target_link_libraries(${name} PRIVATE glim_test_widgets_application)
    elseif(ARG_APPLICATION)
        message(FATAL_ERROR "${name}: APPLICATION is Core or Widgets, not ${ARG_APPLICATION}")
    endif()
    # The framework's and Qt's headers are parsed once, not once per file: they are about half of
    # a test file's compile time. The programs with a Qt application share the one its object
    # makes (tests/support); the others make their own.
    if(ARG_APPLICATION)
        target_precompile_headers(${name} REUSE_FROM glim_test_${ARG_APPLICATION_LOWER}_application)
    else()
        target_precompile_headers(${name} PRIVATE ${GLIM_TEST_COMMON_HEADERS})
    endif()
    # Where a program's flags do not fit the shared header, the compiler reads the headers as text
    # instead, which builds the same program more slowly; this says so.
    target_compile_options(${name} PRIVATE -Winvalid-pch)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    # The module's folder; the shared test folders (tests/support) are named by their own.
    string(REGEX REPLACE "^tests/" "" folder "${folder}")
    string(REGEX REPLACE "/.*" "" module "${folder}")
    set(properties PROPERTIES LABELS ${module})
    if(ARG_ENVIRONMENT_MODIFICATION)
        list(APPEND properties ENVIRONMENT_MODIFICATION "${ARG_ENVIRONMENT_MODIFICATION}")
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES
        ${properties})
endfunction()
