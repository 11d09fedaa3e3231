"""The property window's pictures: the navigation buttons (16 x 15 each:
previous of the same kind, previous, next, next of the same kind) and the
pin (two 21 x 20 images side by side, unpinned then pinned)."""

from canvas import BLUE, GREY, INK, RED, Canvas

FACE = (240, 240, 240, 255)


def arrow(c, x, pointing, double):
    """A filled arrow head (and a second one for "of the same kind")."""
    heads = (4, 9) if double else (6,)
    for h in heads:
        for i in range(5):
            if pointing < 0:
                c.line(x + h + i, 7 - i, x + h + i, 7 + i, BLUE)
            else:
                c.line(x + h + 4 - i, 7 - i, x + h + 4 - i, 7 + i, BLUE)


def navigation():
    c = Canvas(16 * 4, 15)
    arrow(c, 0, -1, True)
    arrow(c, 16, -1, False)
    arrow(c, 32, 1, False)
    arrow(c, 48, 1, True)
    return c


def pin():
    c = Canvas(42, 20, FACE)
    # Unpinned: the pin lies on its side, point to the left.
    c.line(2, 10, 7, 10, INK)
    c.rect(8, 7, 14, 13, INK, GREY)
    c.rect(15, 5, 17, 15, INK, RED)
    # Pinned: the pin stands in the board, head up.
    x = 21
    c.rect(x + 6, 2, x + 14, 4, INK, RED)
    c.rect(x + 8, 5, x + 12, 11, INK, GREY)
    c.line(x + 10, 12, x + 10, 18, INK)
    c.line(x + 3, 18, x + 17, 18, GREY)
    return c


if __name__ == "__main__":
    navigation().save("proptoolbar.png")
    pin().save("pin.png")
