"""Keys pressed on an X server as a keyboard does, through XTest: the key
that carries a keysym in the server's layout, pressed and released.

As a program, presses the keys of the keysyms given (the keypad's decimal
key is KP_Delete) after switching Num Lock on with its own key if it is off:
unlike xdotool key, which picks or remaps keys and toggles Num Lock for each
key it presses.
"""
import ctypes
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XStringToKeysym.restype = ctypes.c_ulong
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def open_display():
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the X display")
    return display


def press(display, name):
    code = x.XKeysymToKeycode(display, x.XStringToKeysym(name.encode()))
    if not code:
        sys.exit(f"no key for {name}")
    xtest.XTestFakeKeyEvent(display, code, 1, 0)
    xtest.XTestFakeKeyEvent(display, code, 0, 0)
    x.XSync(display, 0)


def num_lock_on(display):
    unused = (ctypes.c_ulong * 2)()
    coordinates = (ctypes.c_int * 4)()
    mask = ctypes.c_uint()
    x.XQueryPointer(display, x.XDefaultRootWindow(display), ctypes.byref(unused), ctypes.byref(unused, 8),
                    ctypes.byref(coordinates), ctypes.byref(coordinates, 4), ctypes.byref(coordinates, 8),
                    ctypes.byref(coordinates, 12), ctypes.byref(mask))
    return bool(mask.value & 0x10)  # Mod2, Num Lock's modifier


if __name__ == "__main__":
    keyboard = open_display()
    if not num_lock_on(keyboard):
        press(keyboard, "Num_Lock")
    for keysym in sys.argv[1:]:
        press(keyboard, keysym)
