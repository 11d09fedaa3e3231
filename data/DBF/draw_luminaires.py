#!/usr/bin/env python3
"""Draws the sample luminaire pictures beside REF_LUM (24-bit BMP files):
LUM158.BMP a single reflector batten, LUM236.BMP an open twin batten.
Run it from this folder to redraw them."""
import struct


def write_bmp(path, width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def batten(tubes):
    width, height = 160, 72
    body_top, body_bottom = 18, 50

    def pixel(x, y):
        # Two hangers from the ceiling line.
        if y < body_top and (x in (34, 35, 124, 125)):
            return (90, 90, 90)
        if y < 3:
            return (180, 180, 180)
        if 10 <= x < 150 and body_top <= y < body_bottom:
            edge = x in (10, 149) or y in (body_top, body_bottom - 1)
            if edge:
                return (60, 60, 70)
            # Reflector: grey getting lighter towards the opening.
            shade = 150 + (y - body_top) * 3
            colour = (shade, shade, min(shade + 10, 255))
            for i in range(tubes):
                centre = body_bottom - 8 - i * 10 if tubes > 1 else body_bottom - 10
                if abs(y - centre) <= 3 and 16 <= x < 144:
                    return (255, 252, 225)
            return colour
        # Light falling from the opening.
        if y >= body_bottom and 10 <= x < 150:
            spread = (y - body_bottom) // 2
            if 14 - spread <= x < 146 + spread:
                glow = max(0, 60 - (y - body_bottom) * 3)
                return (255, 255, 255 - glow)
        return (255, 255, 255)

    return width, height, pixel


if __name__ == "__main__":
    write_bmp("LUM158.BMP", *batten(1))
    write_bmp("LUM236.BMP", *batten(2))
