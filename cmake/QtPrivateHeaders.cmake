# Qt's non-public headers hold no promise between versions: a program built with the headers of one
# Qt and the library of another may build and then misbehave. The configure step stops instead.

# Stops with a message unless every folder in DIRS exists, every folder named after a version
# (".../QtGui/6.4.2") names VERSION, and each of the HEADERS lies in one of the folders.
function(glim_check_qt_private_dirs version dirs)
    set(headers ${ARGN})
    if(NOT dirs)
        message(FATAL_ERROR "Qt's private headers: the build names no folder for them. Install the "
                            "private headers of Qt ${version} (Debian: qt6-base-private-dev).")
    endif()
    foreach(dir IN LISTS dirs)
        if(dir MATCHES "\\$<") # a generator expression is the build tree's business, not ours
            continue()
        endif()
        if(dir MATCHES "/([0-9]+\\.[0-9]+\\.[0-9]+)(/|$)" AND NOT CMAKE_MATCH_1 VERSION_EQUAL version)
            message(FATAL_ERROR "Qt's private headers in ${dir} are those of Qt ${CMAKE_MATCH_1}, "
                                "which does not match the Qt ${version} the game builds against. "
                                "Install the private headers of Qt ${version} (Debian: "
                                "qt6-base-private-dev of the same version as qt6-base-dev).")
        endif()
        if(NOT IS_DIRECTORY "${dir}")
            message(FATAL_ERROR "Qt's private headers are missing: ${dir} does not exist. Install the "
                                "private headers of Qt ${version} (Debian: qt6-base-private-dev of "
                                "the same version as qt6-base-dev).")
        endif()
    endforeach()
    foreach(header IN LISTS headers)
        set(found FALSE)
        foreach(dir IN LISTS dirs)
            if(EXISTS "${dir}/${header}")
                set(found TRUE)
            endif()
        endforeach()
        if(NOT found)
            message(FATAL_ERROR "Qt's private header ${header} is not among the private headers of "
                                "Qt ${version} (${dirs}): this Qt does not offer what the game uses.")
        endif()
    endforeach()
endfunction()

# The same check for an imported private module of Qt (Qt6::GuiPrivate), against the version of
# its public module: the target must exist, its package must be of that version, and its folders
# must pass the check above.
function(glim_check_qt_private_headers target version)
    if(NOT TARGET ${target})
        # Newer Qt versions ship the private modules as packages of their own.
        string(REGEX REPLACE "^Qt6::" "" component "${target}")
        find_package(Qt6 QUIET COMPONENTS ${component})
    endif()
    if(NOT TARGET ${target})
        message(FATAL_ERROR "${target} was not found: install the private headers of Qt ${version} "
                            "(Debian: qt6-base-private-dev).")
    endif()
    get_target_property(package_version ${target} _qt_package_version)
    if(package_version AND NOT package_version VERSION_EQUAL version)
        message(FATAL_ERROR "${target} is part of Qt ${package_version}, which does not match the "
                            "Qt ${version} the game builds against.")
    endif()
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT dirs)
        set(dirs "")
    endif()
    glim_check_qt_private_dirs("${version}" "${dirs}" ${ARGN})
endfunction()
