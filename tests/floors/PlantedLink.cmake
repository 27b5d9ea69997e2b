# cmake -DFLOORS=cmake/Floors.cmake -DWORK=... -P
# Configures a tiny house per case, its modules empty libraries in folders named as the game's,
# with one planted link; the house's own floor check must refuse what the plan forbids, naming
# the floors, and let the controls through.
set(cases
    # module  stands on  expected  what the refusal says
    "game     display    refused   game/ (floor 1) may not stand on display/ (floor 1)"
    "sound    gamepad    refused   sound/ (floor 2) may not stand on gamepad/ (floor 2)"
    "widgets  ui         refused   widgets/ (floor 4) may not stand on ui/ (floor 5)"
    "shed     game       refused   shed/ has no floor in the plan"
    "ui       widgets    accepted"
    "app      ui         accepted"
)
file(REMOVE_RECURSE ${WORK})
set(failures)
set(n 0)
foreach(case IN LISTS cases)
    string(REGEX MATCH "^([a-z]+) +([a-z]+) +([a-z]+) *(.*)$" ignored "${case}")
    set(module ${CMAKE_MATCH_1})
    set(dependency ${CMAKE_MATCH_2})
    set(expected ${CMAKE_MATCH_3})
    set(said "${CMAKE_MATCH_4}")
    math(EXPR n "${n} + 1")
    set(tree ${WORK}/house${n})
    foreach(folder IN ITEMS ${module} ${dependency})
        file(WRITE ${tree}/${folder}/CMakeLists.txt "add_library(glim_${folder} INTERFACE)\n")
    endforeach()
    file(APPEND ${tree}/${module}/CMakeLists.txt "target_link_libraries(glim_${module} INTERFACE glim_${dependency})\n")
    file(WRITE ${tree}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\nproject(planted LANGUAGES NONE)\n"
        "include(${FLOORS})\nadd_subdirectory(${dependency})\nadd_subdirectory(${module})\nglim_check_floors()\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${tree}/build
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(FIND "${out}" "${said}" told)
    if(expected STREQUAL "accepted" AND NOT result EQUAL 0)
        list(APPEND failures "${module}/ standing on ${dependency}/ should configure:\n${out}")
    elseif(expected STREQUAL "refused" AND (result EQUAL 0 OR told EQUAL -1))
        list(APPEND failures "${module}/ standing on ${dependency}/ should be refused with \"${said}\":\n${out}")
    else()
        message(STATUS "${module}/ on ${dependency}/: ${expected}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
