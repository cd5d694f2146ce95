#!/usr/bin/env python3
"""Makes the two small images of showcase.scene: a colour PNG (a landscape,
48 x 32) and a plain PBM bitmap (a face, 24 x 24). Run it in examples/."""
import math
import struct
import zlib


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(name, width, height, pixel):
    raw = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    with open(name, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
                  png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def landscape(x, y):
    if (x - 35) ** 2 + (y - 9) ** 2 <= 30:
        return (255, 205, 40)                      # the sun
    if y > 21 + 3 * math.sin(x / 5.0):
        return (50, 150 - y, 60)                   # hills
    t = y / 21.0
    return (int(60 + 120 * t), int(120 + 90 * t), int(215 + 35 * t))  # sky


def face(x, y):
    d = math.hypot(x - 11.5, y - 11.5)
    ring = 9.7 <= d <= 11.9
    eye = abs(y - 8) <= 1 and (abs(x - 8) <= 1 or abs(x - 15) <= 1)
    smile = y >= 13 and 5.4 <= math.hypot(x - 11.5, y - 10.5) <= 6.8
    return ring or eye or smile


write_png("showcase-landscape.png", 48, 32, landscape)
with open("showcase-face.pbm", "w") as out:
    out.write("P1\n# a face, 1 is ink\n24 24\n")
    for y in range(24):
        out.write("".join("1" if face(x, y) else "0" for x in range(24)) + "\n")
