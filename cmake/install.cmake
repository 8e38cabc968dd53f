# What `cmake --install` puts under the prefix: the program, its pictures
# where the program looks for them (share/pippaloo beside bin/), a desktop
# entry and launcher icons drawn from Mochi's first idle frame.

# Icons are cut from the generated sprites tree at build time, scaled by
# whole factors without smoothing, like every other picture of the pets.
add_executable(pippaloo_icongen "${PROJECT_SOURCE_DIR}/packaging/icongen.cpp")
target_link_libraries(pippaloo_icongen PRIVATE Qt5::Gui)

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
