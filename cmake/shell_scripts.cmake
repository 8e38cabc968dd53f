# The scripts Wayland desktops' shells run for the program, so that it learns
# where the user's windows are: a KWin script that the program loads into
# KWin while it runs, and a GNOME Shell extension. Both are laid out in the
# build tree where the program looks for them, and installed with it.

set(PIPPALOO_KWIN_SCRIPT "${PROJECT_SOURCE_DIR}/packaging/kwin/pippaloo-windows.js")
configure_file("${PIPPALOO_KWIN_SCRIPT}" "${CMAKE_BINARY_DIR}/kwin/pippaloo-windows.js" COPYONLY)
install(FILES "${PIPPALOO_KWIN_SCRIPT}" DESTINATION "${PIPPALOO_SHARE_SUBDIR}/kwin")
