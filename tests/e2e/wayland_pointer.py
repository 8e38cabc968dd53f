"""A pointer of our own on a headless compositor, spoken on the Wayland
socket directly: a headless compositor has no input device, and XWayland's
pointer moves only with the compositor's. wlroots compositors (sway) offer
the virtual pointer protocol, KWin its fake input."""

import socket
import struct

BUTTON_LEFT = 0x110     # BTN_LEFT of linux/input-event-codes.h
PRESSED, RELEASED = 1, 0


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def _fixed(number):
    return struct.pack("<i", int(round(number * 256)))


class _WaylandClient:
    """Just enough of the wire protocol to bind globals and send requests."""
    DISPLAY, REGISTRY, SYNC = 1, 2, 3

    def __init__(self, socket_path):
        self.next_id = self.SYNC + 1
        self.connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.connection.settimeout(5.0)
        self.connection.connect(socket_path)
        self._send(self.DISPLAY, 1, struct.pack("<I", self.REGISTRY))   # wl_display.get_registry
        self._send(self.DISPLAY, 0, struct.pack("<I", self.SYNC))       # wl_display.sync
        self._offered = self._globals()

    def _new_id(self):
        new_id = self.next_id
        self.next_id += 1
        return new_id

    def bind(self, interface, version=1):
        if interface not in self._offered:
            raise RuntimeError(f"the compositor offers no {interface}")
        name, offered = self._offered[interface]
        if offered < version:
            raise RuntimeError(f"the compositor offers {interface} {offered}, not {version}")
        new_id = self._new_id()
        self._send(self.REGISTRY, 0, struct.pack("<I", name) + _string(interface) +
                   struct.pack("<II", version, new_id))                # wl_registry.bind
        return new_id

    def _send(self, target, opcode, body):
        self.connection.sendall(struct.pack("<II", target, (8 + len(body)) << 16 | opcode) + body)

    def _events(self):
        buffer = b""
        while True:
            while len(buffer) >= 8:
                sender, size_opcode = struct.unpack_from("<II", buffer)
                size = size_opcode >> 16
                if len(buffer) < size:
                    break
                yield sender, size_opcode & 0xFFFF, buffer[8:size]
                buffer = buffer[size:]
            chunk = self.connection.recv(65536)
            if not chunk:
                raise RuntimeError("the compositor closed the connection")
            buffer += chunk

    def _globals(self):
        found = {}
        for sender, opcode, body in self._events():
            if sender == self.SYNC:
                return found
            if sender == self.REGISTRY and opcode == 0:                # wl_registry.global
                name, length = struct.unpack_from("<II", body)
                interface = body[8:8 + length - 1].decode()
                found[interface] = (name, struct.unpack_from("<I", body, 8 + (length + 3) // 4 * 4)[0])
            if sender == self.DISPLAY and opcode == 0:                 # wl_display.error
                raise RuntimeError(f"the compositor reported an error: {body!r}")

    def _round_trip(self):
        """Waits until the compositor has handled every request sent so far."""
        callback = self._new_id()
        self._send(self.DISPLAY, 0, struct.pack("<I", callback))
        for sender, opcode, body in self._events():
            if sender == callback:
                return
            if sender == self.DISPLAY and opcode == 0:
                raise RuntimeError(f"the compositor reported an error: {body!r}")

    def close(self):
        self.connection.close()


class VirtualPointer(_WaylandClient):
    """zwlr_virtual_pointer_v1, on a wlroots compositor's seat."""

    def __init__(self, socket_path, width, height):
        super().__init__(socket_path)
        self.extent = (width, height)
        seat = self.bind("wl_seat")
        manager = self.bind("zwlr_virtual_pointer_manager_v1")
        self.pointer = self._new_id()
        # zwlr_virtual_pointer_manager_v1.create_virtual_pointer(seat, id)
        self._send(manager, 0, struct.pack("<II", seat, self.pointer))
        self._round_trip()

    def move_to(self, x, y):
        # motion_absolute(time, x, y, x_extent, y_extent), then frame
        self._send(self.pointer, 1, struct.pack("<IIIII", 0, int(x), int(y), *self.extent))
        self._send(self.pointer, 4, b"")
        self._round_trip()

    def button(self, state):
        self._send(self.pointer, 2, struct.pack("<III", 0, BUTTON_LEFT, state))
        self._send(self.pointer, 4, b"")
        self._round_trip()


class KWinFakePointer(_WaylandClient):
    """org_kde_kwin_fake_input, which KWin offers only to the programs it
    trusts, or to all under KWIN_WAYLAND_NO_PERMISSION_CHECKS."""

    def __init__(self, socket_path):
        super().__init__(socket_path)
        # Its absolute motion came with version 3.
        self.device = self.bind("org_kde_kwin_fake_input", 3)
        self._send(self.device, 0, _string("pippaloo-e2e") + _string("the whole-program checks"))  # authenticate
        self._round_trip()

    def move_to(self, x, y):
        self._send(self.device, 9, _fixed(x) + _fixed(y))              # pointer_motion_absolute
        self._round_trip()
