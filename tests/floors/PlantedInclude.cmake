# cmake -DCOMPILER=... -DINCLUDES=<folder of each target's include directories> -DWORK=... -P
# Compiles one planted source per case with a module's own include directories, as the module's
# own sources are compiled: refused cases must fail on the planted header alone.
set(cases
    # target           planted include             expected
    "glim_game         game/Game.h                 builds"  # its own header
    "glim_game         display/DevMode.h           refused" # across the ground floor
    "glim_display      game/GameState.h            refused" # across the ground floor, the other way
    "glim_highscores   sound/SoundPlayer.h         refused" # up a floor
    "glim_sound        gamepad/PadButton.h         refused" # across its own floor
    "glim_widgets      ui/Form1.h                  refused" # up a floor
    "glim_ui           display/ScreenModule.h      builds"  # the face of a module below
    "glim_ui           display/RandrScreen.h       refused" # a module's own header, not its face
)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failures)
set(n 0)
foreach(case IN LISTS cases)
    string(REGEX MATCHALL "[^ ]+" words "${case}")
    list(GET words 0 target)
    list(GET words 1 header)
    list(GET words 2 expected)
    math(EXPR n "${n} + 1")
    file(READ ${INCLUDES}/${target}.txt directories)
    set(flags)
    foreach(directory IN LISTS directories)
        list(APPEND flags "-I${directory}")
    endforeach()
    set(source ${WORK}/planted${n}.cpp)
    file(WRITE ${source} "#include \"${header}\"\n")
    execute_process(COMMAND ${COMPILER} -std=c++20 -fPIC -fsyntax-only ${flags} ${source}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(FIND "${out}" "${header}: No such file or directory" missing)
    if(expected STREQUAL "builds" AND NOT result EQUAL 0)
        list(APPEND failures "${target} including ${header} should build:\n${out}")
    elseif(expected STREQUAL "refused" AND (result EQUAL 0 OR missing EQUAL -1))
        list(APPEND failures "${target} including ${header} should be refused for the header alone:\n${out}")
    else()
        message(STATUS "${target} including ${header}: ${expected}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
