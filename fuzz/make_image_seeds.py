#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_image into fuzz/corpus/image: small valid
PNG and PBM files of every layout psdraw reads, and broken ones that stop
each reader at a different place. Run it again after changing it; the files
it writes are committed."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "image")


def chunk(kind, data, length=None, crc=None):
    size = len(data) if length is None else length
    check = zlib.crc32(kind + data) & 0xFFFFFFFF if crc is None else crc
    return struct.pack(">I", size) + kind + data + struct.pack(">I", check)


def png(width, height, depth, colour, rows, extra=b"", interlace=0, ihdr=None):
    header = ihdr or struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def adam7(pixels, width, height, channels):
    """The raw data of an interlaced image: each pass's rows, filter 0."""
    out = b""
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
                           (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)):
        columns = range(x0, width, dx)
        if not columns:
            continue
        for y in range(y0, height, dy):
            out += b"\0" + b"".join(pixels(x, y) for x in columns)
    return out


def interlaced(width, height):
    pixel = lambda x, y: bytes([x * 28 % 256, y * 28 % 256, 128])
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(adam7(pixel, width, height, 3))) + chunk(b"IEND", b""))


SEEDS = {
    "rgb.png": png(3, 2, 8, 2, [bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])] * 2),
    "rgba.png": png(2, 1, 8, 6, [bytes([0, 0, 0, 0, 10, 20, 30, 128])]),
    "grey.png": png(2, 2, 8, 0, [b"\x00\xff", b"\x80\x40"]),
    "grey16.png": png(1, 1, 16, 0, [b"\x80\x00"]),
    "grey-alpha.png": png(2, 1, 8, 4, [b"\x00\xff\xff\x00"]),
    "palette-trns.png": png(4, 1, 2, 3, [b"\x1b"],
                            chunk(b"PLTE", bytes([0, 0, 0, 10, 20, 30, 200, 0, 0, 255, 255, 255])) +
                            chunk(b"tRNS", b"\x00\x80")),
    "bilevel-grey.png": png(10, 2, 1, 0, [b"\x0f\x40", b"\xf0\x80"]),
    "bilevel-grey-trns.png": png(9, 1, 1, 0, [b"\xaa\x80"], chunk(b"tRNS", b"\x00\x00")),
    "bilevel-palette.png": png(10, 1, 1, 3, [b"\x81\xff"],
                               chunk(b"PLTE", bytes([255, 255, 255, 120, 0, 0]))),
    "interlaced.png": interlaced(9, 9),
    "with-text.png": png(1, 1, 8, 0, [b"\x7f"],
                         chunk(b"tEXt", b"Comment\0hello") +
                         chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"x" * 4096)) +
                         chunk(b"gAMA", struct.pack(">I", 45455)) +
                         chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1))),
    "plain.pbm": b"P1\n# a comment\n10 2\n1000000001\n0 1 0 1 0 1 0 1 0 1\n",
    "raw.pbm": b"P4\n10 2\n\x81\xff\x55\x40",
    # Broken.
    "cut-short.png": png(3, 2, 8, 2, [bytes(9)] * 2)[:40],
    "bad-crc.png": (b"\x89PNG\r\n\x1a\n" +
                    chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0), crc=1)),
    "huge-text-chunk.png": (b"\x89PNG\r\n\x1a\n" +
                            chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)) +
                            struct.pack(">I", 0x7FFFFFFF) + b"tEXtComment\0xxxxxxxx"),
    "huge-palette-chunk.png": (b"\x89PNG\r\n\x1a\n" +
                               chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 3, 0, 0, 0)) +
                               struct.pack(">I", 0x7FFFFFF0) + b"PLTE\0\0\0"),
    "huge-size.png": png(1, 1, 8, 0, [b"\0"],
                         ihdr=struct.pack(">IIBBBBB", 100000, 100000, 8, 0, 0, 0, 0)),
    "zero-size.png": png(1, 1, 8, 0, [b"\0"], ihdr=struct.pack(">IIBBBBB", 0, 1, 8, 0, 0, 0, 0)),
    "bad-depth.png": png(1, 1, 8, 0, [b"\0"], ihdr=struct.pack(">IIBBBBB", 1, 1, 7, 2, 0, 0, 0)),
    "garbage-idat.png": (b"\x89PNG\r\n\x1a\n" +
                         chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 2, 0, 0, 0)) +
                         chunk(b"IDAT", b"not zlib at all") + chunk(b"IEND", b"")),
    "short-idat.png": (b"\x89PNG\r\n\x1a\n" +
                       chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 2, 0, 0, 0)) +
                       chunk(b"IDAT", zlib.compress(b"\0" * 100)) + chunk(b"IEND", b"")),
    "huge.pbm": b"P4 20000 20000\n",
    "cut-short.pbm": b"P4 16 2\n\x01\x02",
    "bad-digit.pbm": b"P1 2 1\n12",
    "no-size.pbm": b"P4\n",
    "long-number.pbm": b"P1 999999999999999999999999999999 1\n",
    "signature-only.png": b"\x89PNG\r\n\x1a\n",
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in sorted(SEEDS.items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"{len(SEEDS)} seeds in {OUT}")
