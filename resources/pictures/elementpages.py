"""The pictures of the element pages: the line mark of the type page
(31031), the joint marks of JT and JS runs (31047, 31072), the tap-off
button of the group page (31056), the side button of the mounting page
(31062) and the warning icon of the type page (381, 16 x 16)."""

from canvas import BLUE, COPPER, GREY, INK, LIGHT, RED, SKY, WHITE, YELLOW, Canvas

FACE = (240, 240, 240, 255)


def housing(c, x0, y0, x1, y1, fill=SKY):
    """A length of busway seen from the side: housing and its bar line."""
    c.rect(x0, y0, x1, y1, INK, fill)
    mid = (y0 + y1) // 2
    c.line(x0 + 1, mid, x1 - 1, mid, COPPER)


def line_mark():
    c = Canvas(40, 24, FACE)
    housing(c, 1, 8, 38, 15)
    # The marked stretch: red over the housing, an arrow along it.
    c.rect(14, 8, 38, 15, INK, RED)
    c.line(15, 11, 37, 11, WHITE)
    c.line(33, 8, 37, 11, WHITE)
    for i in range(4):
        c.line(6 + i, 18 + i, 6 + i, 23 - i, INK)
    c.line(2, 20, 6, 20, INK)
    return c


def joint_mark(js):
    c = Canvas(40, 24, FACE)
    housing(c, 1, 8, 16, 15)
    housing(c, 23, 8, 38, 15)
    # The joint block between the two lengths and its mark flag above.
    c.rect(16, 6, 23, 17, INK, GREY if not js else BLUE)
    c.line(19, 1, 19, 6, INK)
    if js:
        c.polygon([(20, 1), (27, 3), (20, 5)], YELLOW, INK)
    else:
        c.rect(20, 1, 26, 4, INK, RED)
    return c


def tap_off():
    c = Canvas(48, 40, FACE)
    housing(c, 2, 4, 45, 13)
    # The unit hangs under the housing by its plug.
    c.rect(21, 14, 26, 18, INK, GREY)
    c.rect(12, 19, 35, 36, INK, LIGHT)
    c.rect(16, 23, 22, 32, INK, WHITE)
    c.line(19, 24, 19, 31, INK)
    c.rect(26, 23, 31, 27, INK, RED)
    return c


def mounting():
    c = Canvas(40, 32, FACE)
    # The housing's end: a case with three bars, and the turn arrow.
    c.rect(10, 6, 29, 25, INK, SKY)
    for y in (11, 15, 19):
        c.rect(13, y, 26, y + 1, COPPER, COPPER)
    c.arc(20, 16, 15, 25, 155, BLUE, 2)
    c.polygon([(29, 11), (37, 7), (36, 15)], BLUE)
    return c


def warning():
    c = Canvas(16, 16)
    c.polygon([(8, 1), (15, 14), (1, 14)], YELLOW, INK)
    c.line(8, 5, 8, 10, INK)
    c.put(8, 12, INK)
    return c


if __name__ == "__main__":
    line_mark().save("linemark.png")
    joint_mark(False).save("jointmarkjt.png")
    joint_mark(True).save("jointmarkjs.png")
    tap_off().save("tapoffbutton.png")
    mounting().save("mountside.png")
    warning().save("warning.png")
