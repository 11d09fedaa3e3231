"""The tap-off frame configurator's eight frame pictures (bitmaps 388 to 395):
a busway length with the frame mounted in front of it or under it, narrow
(270) or wide (423), one or two rows of plates high. Picture 388 + 4 x bottom
+ 2 x wide + double."""

from canvas import BLUE, COPPER, GREY, INK, LIGHT, PALE, SKY, WHITE, Canvas

WIDTH, HEIGHT = 176, 128


def frame(bottom, wide, double):
    c = Canvas(WIDTH, HEIGHT, WHITE)
    # The busway: a long housing with its bars, across the top.
    c.rect(2, 6, WIDTH - 3, 22, INK, BLUE)
    for y in (10, 14, 18):
        c.line(3, y, WIDTH - 4, y, COPPER)
    w = 132 if wide else 84
    x0 = (WIDTH - w) // 2
    x1 = x0 + w
    rows = 2 if double else 1
    if bottom:
        # Under the busway: hung from a plug on the housing's underside;
        # a double bottom frame is deeper, not taller.
        c.rect(WIDTH // 2 - 6, 23, WIDTH // 2 + 6, 28, INK, COPPER)
        top = 29
        height = 46
    else:
        # In front of the busway: it covers the housing where it is plugged.
        top = 12
        height = 46 * rows + 4
    bottom_y = top + height
    c.rect(x0 + 3, top + 3, x1 + 3, bottom_y + 3, LIGHT, LIGHT)
    c.rect(x0, top, x1, bottom_y, INK, PALE)
    # The plate positions: three per row, the middle one the widest.
    for row in range(rows if not bottom else 1):
        y0 = top + 5 + row * 46
        y1 = y0 + 36
        parts = (0.28, 0.44, 0.28)
        x = x0 + 5
        span = w - 10 - 2 * 4
        for i, share in enumerate(parts):
            px1 = x + int(span * share)
            c.rect(x, y0, px1, y1, GREY, WHITE if i != 1 else SKY)
            x = px1 + 4
    if bottom and double:
        # The deeper frame: its side seen below the front.
        c.rect(x0 + 8, bottom_y + 4, x1 - 8, bottom_y + 22, INK, LIGHT)
        bottom_y += 22
    label = "423" if wide else "270"
    c.text((WIDTH - Canvas.text_width(label, 2)) // 2, min(bottom_y + 8, HEIGHT - 16), label, INK, 2)
    return c


def pictures():
    """(file name, canvas) for pictures 388 to 395, in resource order."""
    result = []
    for index in range(8):
        bottom, wide, double = bool(index & 4), bool(index & 2), bool(index & 1)
        name = "tapoffframe%d.png" % (388 + index)
        result.append((name, frame(bottom, wide, double)))
    return result


if __name__ == "__main__":
    import os

    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    for name, canvas in pictures():
        canvas.save(name)
