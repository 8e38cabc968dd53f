# Run by cpack between staging and packing: Debian keeps the programs of
# its games section in /usr/games. The pictures stay in /usr/share/pippaloo,
# which is ../share/pippaloo from there as well as from /usr/bin. The
# launcher names the program by its full path there: /usr/games is not on
# every PATH (root's, for one).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/pippaloo" "${staged}/games/pippaloo")
file(GLOB left_in_bin "${staged}/bin/*")
if(NOT left_in_bin)
    file(REMOVE_RECURSE "${staged}/bin")
endif()

set(entry "${staged}/share/applications/pippaloo.desktop")
file(READ "${entry}" text)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/pippaloo" placed "${text}")
if(placed STREQUAL text)
    message(FATAL_ERROR "${entry} has no Exec line to point at the program")
endif()
file(WRITE "${entry}" "${placed}")
