#!/usr/bin/env python3
"""Whether two PNG files show the same pixels: their sizes, colour types and
rows after unfiltering compared, not their bytes, which another zlib or
libpng may compress differently. 8-bit, non-interlaced files only, as the
build writes. Usage: same_png_pixels.py KEPT DRAWN"""
import struct
import sys
import zlib


def pixels(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    position, header, compressed = 8, None, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    if depth != 8 or interlace:
        sys.exit(f"{path}: only 8-bit, non-interlaced files are compared")
    raw, stride, rows, previous = zlib.decompress(compressed), width * channels, [], bytearray(width * channels)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            upper_left = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - upper_left), 2, upper_left))
                row[x] = (row[x] + nearest[2]) & 0xFF
        rows.append(bytes(row))
        previous = row
    return (width, height, colour), rows


kept, drawn = pixels(sys.argv[1]), pixels(sys.argv[2])
if kept != drawn:
    sys.exit(f"{sys.argv[1]} shows other pixels than the drawn {sys.argv[2]}: copy that one over it")
