"""The pictures of the connection-end pages: the rotate button of the feed
and end-piece pages (31030), the equipment-dimensions button of the feed
page (31041), the dimensions button of the cover and flexible connection
pages (31069), the three drawings of the dimension dialog (386 a JR cover,
31071 a JR flexible connection, 31070 a JT one, each with its lettered
dimensions) and the bars page's picture of a JR connection bar (BARS_JR,
an element picture)."""

import os

from canvas import BLUE, COPPER, GREY, INK, LIGHT, PALE, SKY, WHITE, Canvas

FACE = (240, 240, 240, 255)
RED = (200, 30, 30, 255)


def rotate():
    c = Canvas(24, 24, FACE)
    # A box seen from above and the quarter-turn arrow around it.
    c.rect(8, 8, 15, 15, INK, SKY)
    c.arc(12, 12, 9, 100, 350, BLUE, 2)
    c.polygon([(20, 9), (23, 14), (17, 14)], BLUE)
    return c


def dims_button(box_fill):
    c = Canvas(24, 24, FACE)
    # A box with a dimension line and its two arrow heads under it.
    c.rect(4, 3, 19, 13, INK, box_fill)
    c.line(4, 15, 4, 20, INK)
    c.line(19, 15, 19, 20, INK)
    c.line(5, 18, 18, 18, RED)
    c.polygon([(5, 18), (8, 16), (8, 20)], RED)
    c.polygon([(18, 18), (15, 16), (15, 20)], RED)
    return c


def dimension(c, x0, y, x1, label, colour=RED):
    """A horizontal dimension line with arrow heads and its letter above."""
    c.line(x0, y, x1, y, colour)
    c.polygon([(x0, y), (x0 + 4, y - 2), (x0 + 4, y + 2)], colour)
    c.polygon([(x1, y), (x1 - 4, y - 2), (x1 - 4, y + 2)], colour)
    c.text((x0 + x1 - Canvas.text_width(label)) // 2, y - 9, label, INK)


def vdimension(c, x, y0, y1, label, colour=RED):
    c.line(x, y0, x, y1, colour)
    c.polygon([(x, y0), (x - 2, y0 + 4), (x + 2, y0 + 4)], colour)
    c.polygon([(x, y1), (x - 2, y1 - 4), (x + 2, y1 - 4)], colour)
    c.text(x + 3, (y0 + y1) // 2 - 3, label, INK)


def jr_cover():
    # The cover of a JR connection end seen from the front: its plate with
    # the bar slots and the letters of its dimensions.
    c = Canvas(180, 150, WHITE)
    c.rect(30, 30, 150, 120, INK, PALE)
    for i, x in enumerate((50, 78, 106, 134)):
        c.rect(x - 4, 50, x + 4, 100, INK, COPPER if i < 3 else GREY)
    dimension(c, 30, 18, 90, "E")
    dimension(c, 90, 18, 150, "F")
    vdimension(c, 16, 30, 75, "H")
    vdimension(c, 16, 75, 120, "L")
    dimension(c, 46, 134, 82, "J")
    dimension(c, 82, 134, 138, "K")
    c.text(150, 60, "G", INK)
    return c


def flexible(jr):
    # A flexible connection seen from the side: the bar end, the braid and
    # the equipment's terminal, with the lettered offsets.
    c = Canvas(180, 150, WHITE)
    c.rect(10, 60, 60, 90, INK, SKY)
    c.rect(60, 70, 74, 80, INK, COPPER)
    for k in range(5):
        y = 72 + 2 * k
        c.line(74, y, 110, y - 30 + k, COPPER)
    c.rect(110, 36, 124, 56, INK, COPPER)
    c.rect(124, 20, 170, 70, INK, LIGHT if jr else PALE)
    dimension(c, 60, 104, 110, "A")
    dimension(c, 110, 104, 124, "B")
    vdimension(c, 140, 80, 130, "C")
    vdimension(c, 160, 80, 130, "D")
    c.text(20, 120, "E", INK)
    c.text(40, 120, "F", INK)
    if not jr:
        dimension(c, 60, 140, 100, "Y")
        c.text(20, 140, "W", INK)
    return c


def bars_jr():
    # The flexible bar of a JR connection end seen end on: U wide, T thick,
    # V the width offered by the housing.
    c = Canvas(96, 64, WHITE)
    c.rect(20, 22, 76, 34, INK, COPPER)
    dimension(c, 20, 46, 76, "U")
    vdimension(c, 84, 22, 34, "T")
    c.rect(6, 8, 90, 40, GREY)
    c.text(8, 54, "V", INK)
    return c


def pictures():
    """(file name, canvas) of the pictures, in resource order."""
    return [
        ("rotate.png", rotate()),
        ("equipdims.png", dims_button(LIGHT)),
        ("flexdims.png", dims_button(COPPER)),
        ("flexjrcover.png", jr_cover()),
        ("flexjr.png", flexible(True)),
        ("flexjt.png", flexible(False)),
        (os.path.join("elements", "BARS_JR.png"), bars_jr()),
    ]


if __name__ == "__main__":
    for name, canvas in pictures():
        canvas.save(name)
