# Wayland protocols beyond the core one, as Debian's wayland-protocols ships their XML: the client
# header and code are made by wayland-scanner at build time, into the target's own build folder.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(GLIM_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT GLIM_WAYLAND_PROTOCOLS_DIR)
    message(FATAL_ERROR "wayland-protocols is missing (scripts/deps installs it)")
endif()
find_program(GLIM_WAYLAND_SCANNER wayland-scanner REQUIRED)

# glim_wayland_protocol(TARGET XML NAME): NAME-client-protocol.h on the target's include path and
# NAME-protocol.c compiled into it; XML lies under wayland-protocols' folder.
function(glim_wayland_protocol target xml name)
    set(source ${GLIM_WAYLAND_PROTOCOLS_DIR}/${xml})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
    set(header ${dir}/${name}-client-protocol.h)
    set(code ${dir}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header} ${code}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${GLIM_WAYLAND_SCANNER} client-header ${source} ${header}
        COMMAND ${GLIM_WAYLAND_SCANNER} private-code ${source} ${code}
        DEPENDS ${source}
        COMMENT "Making the ${name} protocol's client code"
        VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
    target_include_directories(${target} PRIVATE ${dir})
endfunction()
