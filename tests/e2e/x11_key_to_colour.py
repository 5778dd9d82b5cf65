"""Presses a key as a keyboard does and prints how many seconds later a
pixel of the given colour first shows in an area of the screen: how long the
program took from the key to a picture (the chart's red prompt, say). With
KEYSYM none nothing is pressed and the time counts from this script's start
(a program started beside it: the time to its first frame).

Usage: x11_key_to_colour.py KEYSYM|none GEOMETRY RRGGBB TIMEOUT
(GEOMETRY as WxH+X+Y). The area is read straight from the X server, about
every 5 ms, so the figure is good to a few milliseconds; a colour that does
not come within TIMEOUT seconds ends with status 1.
"""
import ctypes
import re
import sys
import time

from x11_keyboard import open_display, press, x

keysym, geometry, colour, timeout = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
width, height, left, top = (int(n) for n in re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", geometry).groups())
red, green, blue = bytes.fromhex(colour)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]

display = open_display()
root = x.XDefaultRootWindow(display)
all_planes, z_pixmap = 0xFFFFFFFF, 2
# A 24-bit visual's pixels as the server sends them here: blue, green, red,
# one byte unused.
pixel = re.compile(b"(?=" + re.escape(bytes([blue, green, red])) + b")")


def shows_colour():
    image = x.XGetImage(display, root, left, top, width, height, all_planes, z_pixmap)
    if not image or image.contents.bits_per_pixel != 32:
        sys.exit("cannot read the screen as 32-bit pixels")
    data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
    x.XDestroyImage(image)
    return any(match.start() % 4 == 0 for match in pixel.finditer(data))


if keysym != "none":
    if shows_colour():
        sys.exit(f"#{colour} shows before {keysym} is pressed")
    press(display, keysym)
pressed = time.monotonic()
while not shows_colour():
    if time.monotonic() - pressed > timeout:
        print(f"no #{colour} within {timeout} s of {keysym}", file=sys.stderr)
        sys.exit(1)
    time.sleep(0.005)
print(f"{time.monotonic() - pressed:.3f}")
