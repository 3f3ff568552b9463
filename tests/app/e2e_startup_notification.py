"""The desktop's start-up notification, as a launcher starts the program on X11: with
DESKTOP_STARTUP_ID set, the program tells the desktop that it has started, in the
_NET_STARTUP_INFO_BEGIN and _NET_STARTUP_INFO messages to the root window that a launcher's
busy cursor or a taskbar's "starting" entry ends on: "remove: ID=" and the id it was given.

    e2e_startup_notification.py PROGRAM

Read through Xlib, whose events here are laid out as on every 64-bit system the program is
built for. Every wait is bounded.
"""

import ctypes
import os
import select

from desktop_session import WAIT, Failure, Program, end_process, main, wait_for

PROPERTY_CHANGE_MASK = 1 << 22
CLIENT_MESSAGE = 33


class ClientData(ctypes.Union):
    _fields_ = [("b", ctypes.c_ubyte * 20), ("l", ctypes.c_long * 5)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ClientData)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


class StartupMessages:
    """The start-up messages sent to the root window, each whole, as they arrive: a message is
    its _NET_STARTUP_INFO_BEGIN piece and the _NET_STARTUP_INFO pieces after it, up to a NUL."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(os.environ["DISPLAY"].encode())
        if not self.display:
            raise Failure(f"Xlib could not open the display {os.environ['DISPLAY']}")
        self.begin = self.x.XInternAtom(self.display, b"_NET_STARTUP_INFO_BEGIN", 0)
        self.more = self.x.XInternAtom(self.display, b"_NET_STARTUP_INFO", 0)
        self.x.XSelectInput(self.display, self.x.XDefaultRootWindow(self.display),
                            PROPERTY_CHANGE_MASK)
        # Listening once the server has the request, before the program starts.
        self.x.XSync(self.display, 0)
        self.whole = []
        self.partial = None

    def arrived(self):
        """Takes in what has arrived, waiting a little for more; gives the whole messages."""
        select.select([self.x.XConnectionNumber(self.display)], [], [], 0.1)
        event = Event()
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, ctypes.byref(event))
            if event.type != CLIENT_MESSAGE or event.client.format != 8:
                continue
            piece = bytes(event.client.data.b)
            if event.client.message_type == self.begin:
                self.partial = b""
            elif event.client.message_type != self.more or self.partial is None:
                continue
            self.partial += piece.split(b"\0", 1)[0]
            if b"\0" in piece:
                self.whole.append(self.partial.decode(errors="replace"))
                self.partial = None
        return self.whole

    def close(self):
        self.x.XCloseDisplay(self.display)


def inside(program, scratch):
    startup_id = f"interpolation-e2e-{os.getpid()}_TIME0"
    messages = StartupMessages()
    app = None
    try:
        app = Program(scratch, [program], dict(os.environ, QT_QPA_PLATFORM="xcb",
                                               DESKTOP_STARTUP_ID=startup_id))
        wanted = f"remove: ID={startup_id}"
        wait_for(f"the message {wanted!r} on the root window",
                 lambda: any(message.startswith(wanted) for message in messages.arrived()))
        print(f"startup notification: the desktop heard {messages.whole}")
        app.terminate()
        if app.wait(timeout=WAIT) != 0:
            raise Failure(f"the program ended with {app.returncode}")
        app.quiet()
    finally:
        if app is not None:
            end_process(app.process)
        messages.close()


if __name__ == "__main__":
    main("startup notification", inside, __doc__)
