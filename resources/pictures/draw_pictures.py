#!/usr/bin/env python3
"""Draws the program's small pictures as PNG files (run by hand; the PNG
files are kept in the repository): the program icon and the main toolbar's
button strip."""

import struct
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


CLEAR = (0, 0, 0, 0)
INK = (40, 40, 40, 255)
BLUE = (30, 90, 170, 255)
COPPER = (200, 120, 40, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (240, 200, 40, 255)
GREEN = (40, 150, 60, 255)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[CLEAR] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.put(x, y, colour)
                elif fill:
                    self.put(x, y, fill)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)


def icon():
    c = Canvas(32, 32)
    # A busway housing seen from its end: a blue case holding three copper bars.
    c.rect(3, 6, 28, 25, INK, BLUE)
    for y in (10, 15, 20):
        c.rect(7, y, 24, y + 1, COPPER, COPPER)
    return c


def toolbar():
    c = Canvas(16 * 9, 15)

    def at(i):
        return 16 * i

    x = at(0)  # new: a page with a folded corner
    c.rect(x + 3, 1, x + 12, 13, INK, WHITE)
    c.line(x + 9, 1, x + 12, 4, INK)
    x = at(1)  # open: a folder
    c.rect(x + 1, 4, x + 14, 12, INK, YELLOW)
    c.rect(x + 1, 2, x + 6, 4, INK, YELLOW)
    x = at(2)  # save: a disk
    c.rect(x + 2, 1, x + 13, 13, INK, BLUE)
    c.rect(x + 4, 1, x + 11, 5, INK, WHITE)
    x = at(3)  # print: a printer
    c.rect(x + 1, 6, x + 14, 11, INK, (180, 180, 180, 255))
    c.rect(x + 4, 1, x + 11, 6, INK, WHITE)
    x = at(4)  # lighting calculation: a lamp
    c.rect(x + 5, 2, x + 10, 8, INK, YELLOW)
    c.rect(x + 6, 9, x + 9, 12, INK, INK)
    x = at(5)  # lighting guide: a book
    c.rect(x + 2, 2, x + 13, 12, INK, GREEN)
    c.line(x + 7, 2, x + 7, 12, WHITE)
    x = at(6)  # undo: an arrow to the left
    c.line(x + 3, 7, x + 12, 7, INK)
    c.line(x + 3, 7, x + 7, 3, INK)
    c.line(x + 3, 7, x + 7, 11, INK)
    x = at(7)  # redo: an arrow to the right
    c.line(x + 3, 7, x + 12, 7, INK)
    c.line(x + 12, 7, x + 8, 3, INK)
    c.line(x + 12, 7, x + 8, 11, INK)
    x = at(8)  # help: a question mark
    c.rect(x + 5, 1, x + 10, 1, INK)
    c.line(x + 10, 1, x + 10, 6, INK)
    c.line(x + 10, 6, x + 7, 7, INK)
    c.line(x + 7, 7, x + 7, 9, INK)
    c.put(x + 7, 12, INK)
    return c


for name, canvas in (("quillmar.png", icon()), ("maintoolbar.png", toolbar())):
    write_png(name, canvas.width, canvas.height, canvas.px)
