"""The pictures of the lighting calculation wizard: the header of each page
(the room, the luminaire, a luminaire on the ceiling or suspended, 160 x 104)
and the layout of the result page (runs along the length or across the
width, 180 x 104)."""

from canvas import BLUE, GREY, INK, LIGHT, PALE, SKY, WHITE, YELLOW, Canvas

HW, HH = 160, 104
LW, LH = 180, 104


def _room(c):
    """A room in perspective: floor, back wall and ceiling lines."""
    c.polygon([(20, 84), (140, 84), (156, 100), (4, 100)], PALE, INK)  # floor
    c.rect(20, 12, 140, 84, INK, WHITE)  # back wall
    c.line(4, 100, 20, 84, INK)
    c.line(156, 100, 140, 84, INK)
    c.line(4, 0, 20, 12, INK)
    c.line(156, 0, 140, 12, INK)


def _dimension(c, x0, y0, x1, y1):
    c.line(x0, y0, x1, y1, BLUE)
    for x, y in ((x0, y0), (x1, y1)):
        c.rect(x - 1, y - 1, x + 1, y + 1, BLUE, BLUE)


def room():
    c = Canvas(HW, HH, WHITE)
    _room(c)
    # The working plane and the dimensions.
    c.polygon([(30, 60), (130, 60), (138, 68), (22, 68)], SKY, BLUE)
    _dimension(c, 148, 14, 148, 84)
    _dimension(c, 10, 62, 10, 98)
    c.text(48, 30, "L W H", INK)
    return c


def _batten(c, x, y, width=56):
    c.rect(x - width // 2, y, x + width // 2, y + 8, INK, LIGHT)
    c.rect(x - width // 2 + 4, y + 8, x + width // 2 - 4, y + 10, YELLOW, YELLOW)


def _light(c, x, y, spread, depth):
    for i in range(depth):
        for dx in range(-spread - i, spread + i + 1, 3):
            c.put(x + dx, y + i, YELLOW)


def luminaire():
    c = Canvas(HW, HH, WHITE)
    c.thick_line(10, 20, 150, 20, INK, 3)  # the busway
    for x in (50, 110):
        c.line(x, 22, x, 40, INK)
    _batten(c, 80, 40, 100)
    _light(c, 80, 52, 44, 40)
    return c


def mounting(suspended):
    c = Canvas(HW, HH, WHITE)
    _room(c)
    top = 12
    if suspended:
        c.line(60, top, 60, 34, INK)
        c.line(100, top, 100, 34, INK)
        _dimension(c, 148, 14, 148, 34)
        y = 34
    else:
        y = top + 1
    _batten(c, 80, y)
    _light(c, 80, y + 11, 24, 84 - y - 16)
    c.polygon([(30, 60), (130, 60), (138, 68), (22, 68)], SKY, BLUE)
    return c


def layout(across):
    """Seen from above: the room, the runs and their luminaires."""
    c = Canvas(LW, LH, WHITE)
    c.rect(8, 8, LW - 9, LH - 9, INK, PALE)
    if across:
        for i in range(4):
            x = 8 + (LW - 17) * (2 * i + 1) // 8
            c.thick_line(x, 14, x, LH - 15, GREY, 3)
            for j in range(3):
                y = 8 + (LH - 17) * (2 * j + 1) // 6
                c.rect(x - 4, y - 9, x + 4, y + 9, INK, YELLOW)
    else:
        for i in range(3):
            y = 8 + (LH - 17) * (2 * i + 1) // 6
            c.thick_line(14, y, LW - 15, y, GREY, 3)
            for j in range(4):
                x = 8 + (LW - 17) * (2 * j + 1) // 8
                c.rect(x - 9, y - 4, x + 9, y + 4, INK, YELLOW)
    return c


PICTURES = {
    "room.png": room,
    "luminaire.png": luminaire,
    "suspended.png": lambda: mounting(True),
    "ceiling.png": lambda: mounting(False),
    "runsalong.png": lambda: layout(False),
    "runsacross.png": lambda: layout(True),
}


if __name__ == "__main__":
    import os

    here = os.path.dirname(os.path.abspath(__file__))
    os.makedirs(os.path.join(here, "lighting"), exist_ok=True)
    for name, draw in PICTURES.items():
        draw().save(os.path.join(here, "lighting", name))
