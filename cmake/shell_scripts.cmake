# The scripts Wayland desktops' shells run for the program, so that it learns
# where the user's windows are: a KWin script that the program loads into
# KWin while it runs, and a GNOME Shell extension. Both are laid out in the
# build tree where the program looks for them, and installed with it.

set(PIPPALOO_KWIN_SCRIPT "${PROJECT_SOURCE_DIR}/packaging/kwin/pippaloo-windows.js")
configure_file("${PIPPALOO_KWIN_SCRIPT}" "${CMAKE_BINARY_DIR}/kwin/pippaloo-windows.js" COPYONLY)
install(FILES "${PIPPALOO_KWIN_SCRIPT}" DESTINATION "${PIPPALOO_SHARE_SUBDIR}/kwin")

# GNOME Shell 43 and 44 load an extension as a script with init(), 45 and
# later as a module: one body, wrapped both ways. Both are kept beside the
# program (gnome-shell/<style>/<uuid>), which puts the one its shell loads in
# the user's extensions folder when no installed copy is there; the shell's
# own folder gets the style of the shell found at configure time (the
# module style where there is none: the shells that come after).
set(PIPPALOO_GNOME_EXTENSION_UUID "pippaloo-windows@pippaloo.github.io")
set(gnome_source "${PROJECT_SOURCE_DIR}/packaging/gnome")
file(READ "${gnome_source}/window_list.js" WINDOW_LIST_BODY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${gnome_source}/window_list.js")
set(gnome_versions_imports "\"43\", \"44\"")
set(gnome_versions_module "\"45\", \"46\", \"47\", \"48\", \"49\", \"50\"")
foreach(style imports module)
    set(folder "${CMAKE_BINARY_DIR}/gnome-shell/${style}/${PIPPALOO_GNOME_EXTENSION_UUID}")
    set(PIPPALOO_GNOME_SHELL_VERSIONS "${gnome_versions_${style}}")
    configure_file("${gnome_source}/extension-${style}.js.in" "${folder}/extension.js" @ONLY)
    configure_file("${gnome_source}/metadata.json.in" "${folder}/metadata.json" @ONLY)
    install(DIRECTORY "${folder}" DESTINATION "${PIPPALOO_SHARE_SUBDIR}/gnome-shell/${style}")
endforeach()

find_program(PIPPALOO_GNOME_SHELL gnome-shell)
set(gnome_style module)
if(PIPPALOO_GNOME_SHELL)
    execute_process(COMMAND "${PIPPALOO_GNOME_SHELL}" --version OUTPUT_VARIABLE gnome_version
                    ERROR_QUIET RESULT_VARIABLE gnome_version_result)
    if(gnome_version_result EQUAL 0 AND gnome_version MATCHES "([0-9]+)\\.")
        if(CMAKE_MATCH_1 LESS 45)
            set(gnome_style imports)
        endif()
    endif()
endif()
set(PIPPALOO_GNOME_EXTENSION_STYLE "${gnome_style}" CACHE STRING
    "How the installed GNOME Shell extension is loaded: imports (GNOME 43, 44) or module (45 and later)")
set_property(CACHE PIPPALOO_GNOME_EXTENSION_STYLE PROPERTY STRINGS imports module)
install(DIRECTORY "${CMAKE_BINARY_DIR}/gnome-shell/${PIPPALOO_GNOME_EXTENSION_STYLE}/${PIPPALOO_GNOME_EXTENSION_UUID}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions")
