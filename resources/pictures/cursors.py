"""The design view's cursors, 32 x 32, each with its hot spot written into
the PNG as a tEXt chunk "HotSpot" holding "x,y": the mouse arrow or cross
hair points there, and a small sign beside it says what a click does."""

from canvas import BLUE, COPPER, GREEN, INK, RED, WHITE, YELLOW, Canvas


def arrow(c):
    # The plain pointer, its tip at (0, 0).
    outline = [(0, 0), (0, 15), (4, 11), (7, 17), (9, 16), (6, 10), (11, 10)]
    c.polygon(outline, WHITE, INK)


def cross(c, x=8, y=8, colour=INK):
    # A cross hair centred on (x, y).
    c.line(x - 7, y, x - 2, y, colour)
    c.line(x + 2, y, x + 7, y, colour)
    c.line(x, y - 7, x, y - 2, colour)
    c.line(x, y + 2, x, y + 7, colour)


def sign_box(c, fill):
    c.rect(18, 18, 29, 29, INK, fill)


def select():
    c = Canvas(32, 32)
    arrow(c)
    return c, (0, 0)


def extend():
    c = Canvas(32, 32)
    cross(c)
    # A length of busway growing to the right.
    c.rect(16, 20, 30, 25, INK, BLUE)
    c.line(26, 18, 30, 22, INK)
    c.line(26, 27, 30, 23, INK)
    return c, (8, 8)


def insert(fill, letter):
    def draw():
        c = Canvas(32, 32)
        cross(c)
        sign_box(c, fill)
        c.text(21, 20, letter, INK)
        return c, (8, 8)
    return draw


def turn():
    c = Canvas(32, 32)
    cross(c)
    # An elbow: a bar and its turn upward.
    c.rect(16, 24, 28, 28, INK, BLUE)
    c.rect(24, 14, 28, 28, INK, BLUE)
    return c, (8, 8)


def make_start():
    c = Canvas(32, 32)
    cross(c)
    # A flag on its pole.
    c.line(20, 14, 20, 30, INK)
    c.polygon([(21, 14), (30, 17), (21, 20)], RED, INK)
    return c, (8, 8)


def zoom(fill):
    def draw():
        c = Canvas(32, 32)
        cross(c)
        # A dashed frame below right.
        for x in range(14, 31, 3):
            c.line(x, 14, x + 1, 14, fill)
            c.line(x, 30, x + 1, 30, fill)
        for y in range(14, 31, 3):
            c.line(14, y, 14, y + 1, fill)
            c.line(30, y, 30, y + 1, fill)
        return c, (8, 8)
    return draw


def pan():
    c = Canvas(32, 32)
    # Four arrows from the middle.
    c.line(4, 16, 28, 16, INK)
    c.line(16, 4, 16, 28, INK)
    for (x0, y0, x1, y1, x2, y2) in ((4, 16, 8, 12, 8, 20), (28, 16, 24, 12, 24, 20),
                                     (16, 4, 12, 8, 20, 8), (16, 28, 12, 24, 20, 24)):
        c.polygon([(x0, y0), (x1, y1), (x2, y2)], INK, INK)
    return c, (16, 16)


def place_run(fill):
    def draw():
        c = Canvas(32, 32)
        cross(c)
        # Two start markers, the second one when copying.
        c.rect(16, 18, 24, 26, INK, fill)
        if fill == GREEN:
            c.rect(21, 23, 29, 31, INK, fill)
        return c, (8, 8)
    return draw


def rotate():
    c = Canvas(32, 32)
    cross(c)
    c.circle(23, 23, 6, INK)
    c.polygon([(27, 14), (31, 19), (25, 19)], INK, INK)
    return c, (8, 8)


def tap_off():
    c = Canvas(32, 32)
    cross(c)
    # A tap-off box on a bar.
    c.rect(14, 26, 31, 29, INK, BLUE)
    c.rect(18, 16, 27, 25, INK, YELLOW)
    return c, (8, 8)


def label_drag():
    c = Canvas(32, 32)
    arrow(c)
    # A label being carried.
    c.rect(14, 18, 30, 27, INK, WHITE)
    c.line(17, 21, 27, 21, INK)
    c.line(17, 24, 24, 24, INK)
    return c, (0, 0)


def tap_off_drag(copy):
    def draw():
        c = Canvas(32, 32)
        arrow(c)
        c.rect(16, 18, 25, 27, INK, YELLOW)
        if copy:
            c.rect(23, 23, 31, 31, INK, WHITE)
            c.line(25, 27, 29, 27, INK)
            c.line(27, 25, 27, 29, INK)
        return c, (0, 0)
    return draw


# file name, drawing; the resource script names them by id.
CURSORS = (
    ("select", select),
    ("extend", extend),
    ("special", insert(COPPER, "S")),
    ("turn", turn),
    ("makestart", make_start),
    ("kit", insert(YELLOW, "K")),
    ("joint", insert(WHITE, "I")),
    ("zoomwindow", zoom(RED)),
    ("region", zoom(BLUE)),
    ("pan", pan),
    ("placerun", place_run(BLUE)),
    ("copyrun", place_run(GREEN)),
    ("rotate", rotate),
    ("tapoff", tap_off),
    ("labeldrag", label_drag),
    ("tapoffcopy", tap_off_drag(True)),
    ("tapoffmove", tap_off_drag(False)),
)


def save_all(folder):
    import os
    os.makedirs(folder, exist_ok=True)
    for name, draw in CURSORS:
        canvas, (x, y) = draw()
        canvas.save(os.path.join(folder, name + ".png"), (("HotSpot", "%d,%d" % (x, y)),))
