# Run by cpack between staging and packing: Debian keeps the programs of
# its games section in /usr/games. The pictures stay in /usr/share/pippaloo,
# which is ../share/pippaloo from there as well as from /usr/bin.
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
