// The body of the GNOME Shell extension Pippaloo ships: while the program
// runs (its name is on the session bus), it sends the program the stacking
// order of the user's windows at every change, so its pets can stand on
// them. It reads only: nothing the program or anyone else sends can move a
// window. The entry files around it give it Gio, GLib and Meta in the way
// each generation of the shell loads extensions.

const PROGRAM_NAME = "io.github.pippaloo.Windows";
const PROGRAM_PATH = "/io/github/pippaloo/Windows";
const PROGRAM_INTERFACE = "io.github.pippaloo.Windows";

function makeWindowListPusher(Gio, GLib, Meta) {
    const USERS_WINDOW_TYPES = [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG];
    const WINDOW_SIGNALS = ["position-changed", "size-changed", "notify::minimized", "notify::fullscreen",
        "workspace-changed", "notify::title", "notify::on-all-workspaces"];

    return class WindowListPusher {
        enable() {
            this._followed = new Map();
            this._leaving = new Set();
            this._programOwner = null;
            this._pending = 0;
            this._shellSignals = [
                [global.display, global.display.connect("restacked", () => this._schedule())],
                [global.display, global.display.connect("window-created", (_display, window) => {
                    this._follow(window);
                    this._schedule();
                })],
                [global.workspace_manager,
                    global.workspace_manager.connect("active-workspace-changed", () => this._schedule())],
            ];
            this._windows().forEach((window) => this._follow(window));
            // Nothing is sent while the program is not running.
            this._watch = Gio.bus_watch_name(Gio.BusType.SESSION, PROGRAM_NAME, Gio.BusNameWatcherFlags.NONE,
                (_connection, _name, owner) => {
                    this._programOwner = owner;
                    this._schedule();
                },
                () => {
                    this._programOwner = null;
                });
        }

        disable() {
            Gio.bus_unwatch_name(this._watch);
            if (this._pending)
                GLib.source_remove(this._pending);
            this._shellSignals.forEach(([object, id]) => object.disconnect(id));
            this._followed.forEach((ids, window) => ids.forEach((id) => window.disconnect(id)));
            this._followed = null;
            this._leaving = null;
            this._shellSignals = null;
            this._pending = 0;
        }

        _windows() {
            return global.get_window_actors().map((actor) => actor.get_meta_window()).filter((window) => window);
        }

        _follow(window) {
            if (this._followed.has(window))
                return;
            const ids = WINDOW_SIGNALS.map((signal) => window.connect(signal, () => this._schedule()));
            ids.push(window.connect("unmanaged", () => {
                // A closing window's actor stays in the list while it fades out.
                this._leaving.add(window);
                this._followed.get(window).forEach((id) => window.disconnect(id));
                this._followed.delete(window);
                this._schedule();
            }));
            this._followed.set(window, ids);
        }

        // A drag moves a window many times a frame; one push when the shell
        // is idle again carries the last of them.
        _schedule() {
            if (this._pending || !this._programOwner)
                return;
            this._pending = GLib.idle_add(GLib.PRIORITY_DEFAULT_IDLE, () => {
                this._pending = 0;
                this._push();
                return GLib.SOURCE_REMOVE;
            });
        }

        _isUsersWindow(window) {
            return !this._leaving.has(window) && USERS_WINDOW_TYPES.includes(window.get_window_type());
        }

        _record(window, workspace) {
            // The frame a person sees: client-side shadows are not part of it.
            // In the shell's stage coordinates, which XWayland's (the pets')
            // agree with at scale 1: measured on GNOME Shell 43, a pet's X
            // bottom row sits on the frame's top.
            const frame = window.get_frame_rect();
            return {
                id: window.get_id(),
                x: frame.x,
                y: frame.y,
                width: frame.width,
                height: frame.height,
                minimized: window.minimized,
                current_desktop: window.is_on_all_workspaces() || window.located_on_workspace(workspace),
                fullscreen: window.is_fullscreen(),
                pid: window.get_pid(),
                title: window.get_title() || "",
            };
        }

        _push() {
            const present = this._windows();
            this._leaving.forEach((window) => {
                if (!present.includes(window))
                    this._leaving.delete(window);
            });
            const workspace = global.workspace_manager.get_active_workspace();
            const shown = global.display.sort_windows_by_stacking(present.filter((w) => this._isUsersWindow(w)));
            const [x, y] = global.get_pointer();
            const list = {windows: shown.map((window) => this._record(window, workspace)), pointer: {x, y}};
            const message = Gio.DBusMessage.new_method_call(this._programOwner, PROGRAM_PATH, PROGRAM_INTERFACE,
                "Update");
            message.set_body(new GLib.Variant("(s)", [JSON.stringify(list)]));
            // Sent without waiting: a busy or stuck program must never hold up the shell.
            message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED | Gio.DBusMessageFlags.NO_AUTO_START);
            try {
                Gio.DBus.session.send_message(message, Gio.DBusSendMessageFlags.NONE);
            } catch (error) {
                // The program left between the push being planned and sent.
            }
        }
    };
}
