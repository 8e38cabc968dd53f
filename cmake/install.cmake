# What `cmake --install` puts under the prefix: the program, its pictures
# where the program looks for them (share/pippaloo beside bin/), a desktop
# entry, launcher icons drawn from Mochi's first idle frame, the metadata
# software centres read, and a manual page.

# Icons are cut from the generated sprites tree at build time, scaled by
# whole factors without smoothing, like every other picture of the pets.
add_executable(pippaloo_icongen "${PROJECT_SOURCE_DIR}/packaging/icongen.cpp")
target_link_libraries(pippaloo_icongen PRIVATE Qt::Gui)

set(PIPPALOO_ICON_SHEET "${PIPPALOO_SPRITES_DIR}/Cat/CatMegaBundle/Mochi/Sprites/Classical/Individual/Idle.png")
set(PIPPALOO_ICON_SIZES 32 64 128 256)
set(PIPPALOO_ICONS_DIR "${CMAKE_BINARY_DIR}/icons")
set(icon_files "")
foreach(size IN LISTS PIPPALOO_ICON_SIZES)
    set(icon "${PIPPALOO_ICONS_DIR}/${size}x${size}/pippaloo.png")
    add_custom_command(
        OUTPUT "${icon}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${PIPPALOO_ICONS_DIR}/${size}x${size}"
        COMMAND $<TARGET_FILE:pippaloo_icongen> "${PIPPALOO_ICON_SHEET}" ${size} "${icon}"
        # The sprites tree is redrawn as a whole; its stamp says when.
        DEPENDS pippaloo_icongen "${CMAKE_BINARY_DIR}/sprites.stamp"
        COMMENT "Drawing the ${size}x${size} launcher icon"
        VERBATIM)
    list(APPEND icon_files "${icon}")
    install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(launcher_icons ALL DEPENDS ${icon_files})
add_dependencies(launcher_icons sprites)

install(TARGETS pippaloo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PIPPALOO_SPRITES_DIR}" DESTINATION "${PIPPALOO_SHARE_SUBDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/pippaloo.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# Software centres find the program through its metainfo, named after the
# component's id; its description is the package's too (description.txt).
set(PIPPALOO_APP_ID "io.github.pippaloo.pippaloo")
set(PIPPALOO_DESCRIPTION_FILE "${PROJECT_SOURCE_DIR}/packaging/description.txt")
set(PIPPALOO_METAINFO "${CMAKE_BINARY_DIR}/${PIPPALOO_APP_ID}.metainfo.xml")
file(READ "${PIPPALOO_DESCRIPTION_FILE}" description)
string(STRIP "${description}" description)
string(REPLACE "&" "&amp;" description "${description}")
string(REPLACE "<" "&lt;" description "${description}")
string(REPLACE ">" "&gt;" description "${description}")
string(REPLACE "\n\n" "</p>\n    <p>" PIPPALOO_METAINFO_PARAGRAPHS "${description}")
configure_file("${PROJECT_SOURCE_DIR}/packaging/${PIPPALOO_APP_ID}.metainfo.xml.in" "${PIPPALOO_METAINFO}" @ONLY)
install(FILES "${PIPPALOO_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Manual pages and changelogs are installed compressed, the way man and the
# Debian tools expect them; -n keeps the build's time out of the file.
find_program(PIPPALOO_GZIP gzip REQUIRED)
add_custom_target(compressed_documents ALL)
function(pippaloo_install_gzipped source destination)
    get_filename_component(name "${source}" NAME)
    set(copy "${CMAKE_BINARY_DIR}/compressed/${name}")
    add_custom_command(
        OUTPUT "${copy}.gz"
        COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${copy}"
        COMMAND "${PIPPALOO_GZIP}" -9nf "${copy}"
        DEPENDS "${source}"
        VERBATIM)
    target_sources(compressed_documents PRIVATE "${copy}.gz")
    install(FILES "${copy}.gz" DESTINATION "${destination}")
endfunction()
pippaloo_install_gzipped("${PROJECT_SOURCE_DIR}/packaging/pippaloo.6" "${CMAKE_INSTALL_MANDIR}/man6")
