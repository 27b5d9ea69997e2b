# The floors of the house, kept by the build.
#
# Each module is a folder of its own and stands on a floor: it links (and so includes) only modules
# of the floors below it, never one of its own floor or above. The ground floor's modules stand on
# nothing of the house. glim_check_floors() refuses, at configure time, a product target that
# links against the plan; glim_module_headers() gives each target its own headers and whoever links
# it the module's public headers alone, so that an include the plan forbids does not compile.
# Tests (any folder named tests, and tests/ at the top) stand beside the house and may link what
# they test.
set(GLIM_FLOORS
    game 1 highscores 1 sdl 1 display 1 desktop 1 assets 1 settings 1 speech 1
    sound 2 gamepad 2
    texts 3 input 3
    widgets 4
    ui 5
    app 6 bench 6
)

# The floor of a module folder ("" for a folder the plan does not know).
function(glim_floor_of out module)
    set(${out} "" PARENT_SCOPE)
    list(FIND GLIM_FLOORS "${module}" at)
    if(at GREATER_EQUAL 0)
        math(EXPR at "${at} + 1")
        list(GET GLIM_FLOORS ${at} floor)
        set(${out} ${floor} PARENT_SCOPE)
    endif()
endfunction()

# Why `module` may not link `dependency`, or "" when it may.
function(glim_floor_problem out module dependency)
    set(${out} "" PARENT_SCOPE)
    if(module STREQUAL dependency)
        return()
    endif()
    glim_floor_of(floor "${module}")
    glim_floor_of(below "${dependency}")
    if(floor STREQUAL "")
        set(${out} "${module}/ has no floor in the plan" PARENT_SCOPE)
    elseif(below STREQUAL "")
        set(${out} "${dependency}/ has no floor in the plan" PARENT_SCOPE)
    elseif(NOT below LESS floor)
        set(${out} "${module}/ (floor ${floor}) may not stand on ${dependency}/ (floor ${below})" PARENT_SCOPE)
    endif()
endfunction()

# The module of a target of the house: its folder below the project's root, "" for the tests and
# for a target of elsewhere.
function(glim_module_of out target)
    set(${out} "" PARENT_SCOPE)
    if(NOT TARGET ${target})
        return()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
        return()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${folder})
    if(path MATCHES "^\\.\\." OR path MATCHES "(^|/)tests(/|$)")
        return()
    endif()
    string(REGEX REPLACE "/.*" "" module "${path}")
    set(${out} ${module} PARENT_SCOPE)
endfunction()

# Refuses the configuration when a product target links a module the plan does not let it stand on.
function(glim_check_floors)
    set(problems)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            glim_module_of(module ${target})
            if(module STREQUAL "")
                continue()
            endif()
            set(links)
            foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
                get_target_property(items ${target} ${property})
                if(items)
                    list(APPEND links ${items})
                endif()
            endforeach()
            foreach(item IN LISTS links)
                string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
                glim_module_of(dependency "${item}")
                if(dependency STREQUAL "")
                    continue()
                endif()
                glim_floor_problem(problem ${module} ${dependency})
                if(problem)
                    list(APPEND problems "${target} links ${item}: ${problem}")
                endif()
            endforeach()
        endforeach()
    endwhile()
    if(problems)
        list(JOIN problems "\n  " text)
        message(FATAL_ERROR "The floors of the house (cmake/Floors.cmake):\n  ${text}")
    endif()
endfunction()

# glim_module_headers(target [PUBLIC header...]): the target's own sources include every header of
# its folder as "<folder>/<header>"; whoever links it finds only the headers listed after PUBLIC
# (the module's face: those another module includes, and what they include of their own module).
# Each path is a link to the source in the build tree, so an edit needs no new configure; a header
# taken off the list is gone at the next configure.
function(glim_module_headers target)
    cmake_parse_arguments(ARG "" "" "PUBLIC" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${CMAKE_BINARY_DIR}/headers/${target})
    file(REMOVE_RECURSE ${root})
    get_filename_component(parent ${root}/own/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent} ${root}/public)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/own/${folder} SYMBOLIC)
    foreach(header IN LISTS ARG_PUBLIC)
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
            message(FATAL_ERROR "${target}: no header ${folder}/${header} to make public")
        endif()
        get_filename_component(at ${root}/public/${folder}/${header} DIRECTORY)
        file(MAKE_DIRECTORY ${at})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/public/${folder}/${header} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${root}/own INTERFACE ${root}/public)
endfunction()
