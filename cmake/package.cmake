# `cpack -G DEB` in the build folder makes a Debian package of what the
# install rules lay out, under /usr, with the package's copyright and
# changelog beside it. dpkg-shlibdeps works out the libraries it depends on.

set(PIPPALOO_MAINTAINER "The Pippaloo developers <pippaloo@users.noreply.github.com>"
    CACHE STRING "Who the Debian package names as its maintainer")

# The changelog wants its date as `date -R` writes it, weekday included.
function(pippaloo_rfc2822_date iso_date out_var)
    if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "The release date ${iso_date} is not written YYYY-MM-DD")
    endif()
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    # Sakamoto's rule: 0 is Sunday.
    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR month_index "${month} - 1")
    list(GET month_offsets ${month_index} month_offset)
    set(weekday_year ${year})
    if(month LESS 3)
        math(EXPR weekday_year "${year} - 1")
    endif()
    math(EXPR weekday "(${weekday_year} + ${weekday_year} / 4 - ${weekday_year} / 100 + ${weekday_year} / 400 + ${month_offset} + ${day}) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${month_index} month_name)
    set(${out_var} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

pippaloo_rfc2822_date("${PIPPALOO_RELEASE_DATE}" PIPPALOO_RELEASE_DATE_RFC2822)
set(PIPPALOO_CHANGELOG "${CMAKE_BINARY_DIR}/changelog")
configure_file("${PROJECT_SOURCE_DIR}/packaging/changelog.in" "${PIPPALOO_CHANGELOG}" @ONLY)
set(PIPPALOO_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/pippaloo")
pippaloo_install_gzipped("${PIPPALOO_CHANGELOG}" "${PIPPALOO_DOC_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION "${PIPPALOO_DOC_DIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pippaloo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${PIPPALOO_DESCRIPTION_FILE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders made for the package get the usual modes whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # pippaloo_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PIPPALOO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/package_games_folder.cmake")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PIPPALOO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's printed lines and its diagnostics carry emoji, which show as
# empty boxes without an emoji font; nothing else needs one, so it is only
# recommended.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-color-emoji)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
