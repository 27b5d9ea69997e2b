# glim_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS label] [OWN_MAIN])
# One GoogleTest executable per module area, every case listed in ctest, run headless (the shared
# main() sets the headless platforms). ctest takes one label per test program here.
if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

function(glim_add_test name)
    cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT BUILD_TESTING)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(NOT ARG_OWN_MAIN) # a program that needs a QApplication brings its own main()
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/TestMain.cpp)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    list(LENGTH ARG_LABELS label_count)
    if(label_count GREATER 1)
        message(FATAL_ERROR "${name}: one label per test program")
    endif()
    set(properties)
    if(ARG_LABELS)
        set(properties PROPERTIES LABELS ${ARG_LABELS})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES
        ${properties})
endfunction()
