# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a file gzipped, as Debian keeps manual pages and changelogs.
#
#   telvino_install_gzipped(SOURCE DESTINATION [COMPONENT component] [RENAME name])
#
# RENAME gives the installed file another name than SOURCE's (before the
# .gz), as the manual page of one language beside another's needs.
#
# -n keeps names and times out of the archive, so every build writes the
# same bytes.
find_program(TELVINO_GZIP gzip REQUIRED)

function(telvino_install_gzipped source destination)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "COMPONENT;RENAME" "")
    get_filename_component(name ${source} NAME)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    set(rename)
    if(arg_RENAME)
        set(rename RENAME ${arg_RENAME}.gz)
    endif()
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${TELVINO_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "telvino_gzip_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${output})
    if(arg_COMPONENT)
        install(FILES ${output} DESTINATION ${destination} COMPONENT ${arg_COMPONENT} ${rename})
    else()
        install(FILES ${output} DESTINATION ${destination} ${rename})
    endif()
endfunction()
