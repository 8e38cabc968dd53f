// Loaded into KWin by Pippaloo while it runs: sends the stacking order of the
// user's windows to the program at every change, so its pets can stand on
// them. One script for KWin 5 (clientList, a stackingOrder per window, the
// current desktop as a number) and KWin 6 (stackingOrder, windowList, the
// current desktop as an object). The program puts its name on the session
// bus in place of the placeholder before it hands the script to KWin.
"use strict";

const SERVICE = "@PIPPALOO_SERVICE@";
const PATH = "/io/github/pippaloo/Windows";
const INTERFACE = "io.github.pippaloo.Windows";

function bottomFirst() {
    if (Array.isArray(workspace.stackingOrder))
        return workspace.stackingOrder.slice();
    const windows = workspace.clientList();
    windows.sort((a, b) => a.stackingOrder - b.stackingOrder);
    return windows;
}

function allWindows() {
    return typeof workspace.windowList === "function" ? workspace.windowList() : workspace.clientList();
}

function isUsersWindow(window) {
    if (window.managed === false || window.deleted)
        return false;
    return window.normalWindow || window.dialog;
}

function onCurrentDesktop(window) {
    if (window.onAllDesktops)
        return true;
    const current = workspace.currentDesktop;
    if (typeof current === "number")
        return window.desktop === current;
    return (window.desktops || []).some((desktop) => desktop.id === current.id);
}

function record(window) {
    const frame = window.frameGeometry;
    return {
        id: String(window.internalId),
        x: Math.round(frame.x),
        y: Math.round(frame.y),
        width: Math.round(frame.width),
        height: Math.round(frame.height),
        minimized: Boolean(window.minimized),
        current_desktop: onCurrentDesktop(window),
        fullscreen: Boolean(window.fullScreen),
        pid: window.pid,
        title: String(window.caption),
    };
}

// A window being removed may still be in the stacking order while its
// signal runs: it is left out by name.
function push(leaving) {
    const cursor = workspace.cursorPos;
    const shown = bottomFirst().filter((window) => window !== leaving && isUsersWindow(window));
    const list = {
        windows: shown.map(record),
        pointer: { x: Math.round(cursor.x), y: Math.round(cursor.y) },
    };
    callDBus(SERVICE, PATH, INTERFACE, "Update", JSON.stringify(list));
}

function connect(object, signal, handler) {
    if (object[signal] && typeof object[signal].connect === "function")
        object[signal].connect(handler);
}

const WINDOW_SIGNALS = ["frameGeometryChanged", "minimizedChanged", "clientMinimized", "clientUnminimized",
    "desktopChanged", "desktopsChanged", "fullScreenChanged", "stackingOrderChanged", "captionChanged"];

function follow(window) {
    WINDOW_SIGNALS.forEach((signal) => connect(window, signal, () => push()));
}

// XWayland knows the pointer only over X windows, so the pets hear of it
// from here too: at most one push per POINTER_PUSH_MS, the last one with
// where the pointer came to rest. KWin gives its scripts QTimer.
const POINTER_PUSH_MS = 100;
const pointerPush = typeof QTimer === "function" ? new QTimer() : null;
if (pointerPush) {
    pointerPush.singleShot = true;
    pointerPush.interval = POINTER_PUSH_MS;
    pointerPush.timeout.connect(() => push());
    connect(workspace, "cursorPosChanged", () => {
        if (!pointerPush.active)
            pointerPush.start();
    });
}

allWindows().forEach(follow);
["clientAdded", "windowAdded"].forEach((signal) => connect(workspace, signal, (window) => {
    follow(window);
    push();
}));
["clientRemoved", "windowRemoved"].forEach((signal) => connect(workspace, signal, (window) => push(window)));
["clientActivated", "windowActivated", "currentDesktopChanged",
    "stackingOrderChanged", "clientMinimized", "clientUnminimized"].forEach((signal) =>
    connect(workspace, signal, () => push()));
push();
