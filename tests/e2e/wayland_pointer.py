"""A pointer of our own on a wlroots compositor (sway), through the virtual
pointer protocol, spoken on the Wayland socket directly: a headless sway has
no input device, and XWayland's pointer moves only with the compositor's."""

import socket
import struct

BUTTON_LEFT = 0x110     # BTN_LEFT of linux/input-event-codes.h
PRESSED, RELEASED = 1, 0


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class VirtualPointer:
    DISPLAY, REGISTRY, SYNC, SEAT, MANAGER, POINTER = 1, 2, 3, 4, 5, 6

    def __init__(self, socket_path, width, height):
        self.extent = (width, height)
        self.next_id = self.POINTER + 1
        self.connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.connection.settimeout(5.0)
        self.connection.connect(socket_path)
        self._send(self.DISPLAY, 1, struct.pack("<I", self.REGISTRY))   # wl_display.get_registry
        self._send(self.DISPLAY, 0, struct.pack("<I", self.SYNC))       # wl_display.sync
        globals_ = self._globals()
        for new_id, interface in ((self.SEAT, "wl_seat"), (self.MANAGER, "zwlr_virtual_pointer_manager_v1")):
            if interface not in globals_:
                raise RuntimeError(f"the compositor offers no {interface}")
            name, _ = globals_[interface]
            self._send(self.REGISTRY, 0, struct.pack("<I", name) + _string(interface) +
                       struct.pack("<II", 1, new_id))                  # wl_registry.bind, version 1
        # zwlr_virtual_pointer_manager_v1.create_virtual_pointer(seat, id)
        self._send(self.MANAGER, 0, struct.pack("<II", self.SEAT, self.POINTER))
        self._round_trip()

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
        callback = self.next_id
        self.next_id += 1
        self._send(self.DISPLAY, 0, struct.pack("<I", callback))
        for sender, opcode, body in self._events():
            if sender == callback:
                return
            if sender == self.DISPLAY and opcode == 0:
                raise RuntimeError(f"the compositor reported an error: {body!r}")

    def move_to(self, x, y):
        # motion_absolute(time, x, y, x_extent, y_extent), then frame
        self._send(self.POINTER, 1, struct.pack("<IIIII", 0, int(x), int(y), *self.extent))
        self._send(self.POINTER, 4, b"")
        self._round_trip()

    def button(self, state):
        self._send(self.POINTER, 2, struct.pack("<III", 0, BUTTON_LEFT, state))
        self._send(self.POINTER, 4, b"")
        self._round_trip()

    def close(self):
        self.connection.close()
