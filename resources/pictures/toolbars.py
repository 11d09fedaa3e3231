"""The button strips of the design toolbars: 16 x 15 pixels per button, in
the order of the buttons of each toolbar resource (separators have none)."""

from canvas import BLUE, COPPER, GREEN, GREY, INK, LIGHT, RED, SKY, WHITE, YELLOW, Canvas

W, H = 16, 15


def strip(buttons):
    c = Canvas(W * len(buttons), H)
    for i, draw in enumerate(buttons):
        draw(c, W * i)
    return c


def bar(c, x, y0=9, x0=1, x1=14):
    """A busway length seen from the side: a blue housing with its copper line."""
    c.rect(x + x0, y0, x + x1, y0 + 3, INK, BLUE)
    c.line(x + x0 + 1, y0 + 2, x + x1 - 1, y0 + 2, COPPER)


def magnifier(c, x, sign=None):
    c.circle(x + 6, 6, 4.5, INK, fill=SKY)
    c.thick_line(x + 9, 9, x + 14, 14, INK, 2)
    if sign in ("+", "-"):
        c.line(x + 4, 6, x + 8, 6, INK)
    if sign == "+":
        c.line(x + 6, 4, x + 6, 8, INK)


def arrow_head(c, x, y, dx, dy, colour=INK):
    """A small arrow head at (x, y) pointing along (dx, dy) (one of the axes)."""
    for i in range(1, 4):
        if dx:
            c.line(x - dx * i, y - i, x - dx * i, y + i, colour)
        else:
            c.line(x - i, y - dy * i, x + i, y - dy * i, colour)


# --- Edit modes -----------------------------------------------------------------

def select(c, x):
    pts = [(x + 4, 1), (x + 4, 12), (x + 7, 9), (x + 10, 14), (x + 12, 13), (x + 9, 8), (x + 13, 8)]
    c.polygon(pts, WHITE, INK)


def extend(c, x):
    bar(c, x, x1=8)
    c.line(x + 9, 10, x + 14, 10, GREEN)
    arrow_head(c, x + 14, 10, 1, 0, GREEN)


def turn(c, x):
    c.rect(x + 1, 10, x + 8, 13, INK, BLUE)
    c.rect(x + 8, 3, x + 11, 13, INK, BLUE)
    c.arc(x + 4, 9, 5, 90, 180, GREEN)
    arrow_head(c, x + 4, 4, 1, 0, GREEN)


def special(c, x):
    bar(c, x)
    c.rect(x + 5, 5, x + 10, 14, INK, LIGHT)


def run_start(c, x):
    bar(c, x, x0=6)
    c.line(x + 3, 1, x + 3, 13, INK)
    c.polygon([(x + 3, 1), (x + 10, 3), (x + 3, 6)], RED, INK)


def kit(c, x):
    bar(c, x)
    c.rect(x + 6, 7, x + 9, 14, INK, YELLOW)


def joint(c, x):
    bar(c, x)
    c.rect(x + 7, 7, x + 8, 14, INK, GREEN)


def tapoff(c, x):
    bar(c, x, y0=1)
    c.line(x + 7, 5, x + 7, 7, INK)
    c.rect(x + 4, 7, x + 11, 13, INK, LIGHT)


def new_run(c, x):
    bar(c, x, x1=9)
    c.line(x + 12, 1, x + 12, 7, GREEN)
    c.line(x + 9, 4, x + 15, 4, GREEN)


def supports(c, x):
    bar(c, x, y0=4)
    c.line(x + 4, 1, x + 4, 12, INK)
    c.line(x + 11, 1, x + 11, 12, INK)
    c.line(x + 2, 12, x + 13, 12, INK)


def fire_barrier(c, x):
    bar(c, x, y0=6)
    c.rect(x + 6, 1, x + 9, 14, INK, RED)
    c.line(x + 7, 3, x + 8, 4, YELLOW)
    c.line(x + 7, 11, x + 8, 12, YELLOW)


def calculate(c, x):
    c.polyline([(x + 12, 2), (x + 3, 2), (x + 8, 7), (x + 3, 12), (x + 12, 12)], INK)
    c.line(x + 12, 2, x + 12, 4, INK)
    c.line(x + 12, 12, x + 12, 10, INK)


def reset(c, x):
    c.arc(x + 8, 7, 5, 45, 330, BLUE)
    arrow_head(c, x + 12, 4, 0, -1, BLUE)


def sos(c, x):
    c.circle(x + 7.5, 7, 6, INK, fill=WHITE)
    c.circle(x + 7.5, 7, 3, INK, fill=LIGHT)
    for (x0, y0, x1, y1) in ((3, 3, 5, 5), (10, 3, 12, 5), (3, 11, 5, 9), (10, 11, 12, 9)):
        c.line(x + x0, y0, x + x1, y1, RED)


def refresh(c, x):
    c.text(x + 5, 4, "$", GREEN)
    c.arc(x + 7.5, 7, 6.5, 100, 260, INK)
    c.arc(x + 7.5, 7, 6.5, 280, 440, INK)


# --- Zoom -------------------------------------------------------------------------

def zoom_window(c, x):
    magnifier(c, x)
    c.rect(x + 4, 4, x + 8, 8, INK)


def zoom_all(c, x):
    for i in range(1, 15, 2):
        for px, py in ((i, 1), (i, 13), (1, i), (14, i)):
            if py <= 13:
                c.put(x + px, py, INK)
    c.rect(x + 5, 5, x + 10, 9, INK, SKY)


def pan(c, x):
    c.line(x + 7, 1, x + 7, 13, INK)
    c.line(x + 1, 7, x + 13, 7, INK)
    for (ax, ay, dx, dy) in ((7, 1, 0, -1), (7, 13, 0, 1), (1, 7, -1, 0), (13, 7, 1, 0)):
        arrow_head(c, x + ax, ay, dx, dy)


def picture_region(c, x):
    c.rect(x + 1, 4, x + 14, 13, INK, LIGHT)
    c.rect(x + 5, 2, x + 9, 4, INK, LIGHT)
    c.circle(x + 7.5, 8.5, 3, INK, fill=SKY)


# --- View presets -----------------------------------------------------------------

def iso_view(corner):
    """A cube in one of four projections: from the front left, front right,
    back right or back left (the face toward the viewer is blue)."""
    def draw(c, x):
        flip = corner in (1, 2)
        back = corner in (2, 3)

        def at(points):
            return [(x + (15 - px if flip else px), py) for px, py in points]

        c.polygon(at([(4, 6), (11, 6), (11, 13), (4, 13)]), LIGHT if back else SKY, INK)
        c.polygon(at([(4, 6), (7, 3), (14, 3), (11, 6)]), WHITE, INK)
        c.polygon(at([(11, 6), (14, 3), (14, 10), (11, 13)]), SKY if back else LIGHT, INK)
    return draw


def ortho_view(letter):
    def draw(c, x):
        c.rect(x + 2, 1, x + 13, 12, INK, WHITE)
        c.text(x + 5, 3, letter, BLUE)
        c.line(x + 1, 14, x + 14, 14, GREY)
    return draw


def view_angle(c, x):
    c.arc(x + 8, 12, 6, 0, 180, INK)
    c.line(x + 1, 12, x + 15, 12, INK)
    c.line(x + 8, 12, x + 12, 7, RED)


def rotate(c, x):
    c.arc(x + 8, 7, 5.5, 20, 320, GREEN)
    arrow_head(c, x + 13, 5, 0, -1, GREEN)
    c.rect(x + 6, 5, x + 9, 8, INK, SKY)


# --- Labels -----------------------------------------------------------------------

def dimension(branch):
    def draw(c, x):
        bar(c, x, y0=10)
        y = 5 if branch else 6
        c.line(x + 1, y, x + 14, y, INK)
        arrow_head(c, x + 1, y, -1, 0)
        arrow_head(c, x + 14, y, 1, 0)
        c.line(x + 1, y - 3, x + 1, 9, GREY)
        c.line(x + 14, y - 3, x + 14, 9, GREY)
        if branch:
            c.line(x + 8, 2, x + 8, 9, GREY)
    return draw


def positions(c, x):
    c.circle(x + 7.5, 7, 6, INK, fill=WHITE)
    c.text(x + 6, 4, "1", INK)


def bom(c, x):
    c.rect(x + 1, 1, x + 14, 13, INK, WHITE)
    for y in (4, 7, 10):
        c.line(x + 2, y, x + 13, y, GREY)
    c.line(x + 5, 2, x + 5, 12, GREY)


def run_info(c, x):
    bar(c, x, y0=10)
    c.rect(x + 3, 1, x + 12, 7, INK, YELLOW)
    c.line(x + 7, 7, x + 7, 9, INK)
    c.line(x + 5, 4, x + 10, 4, INK)


def text_label(c, x):
    c.rect(x + 1, 1, x + 14, 13, GREY, WHITE)
    c.line(x + 4, 3, x + 11, 3, INK)
    c.line(x + 7, 3, x + 7, 11, INK)
    c.line(x + 8, 3, x + 8, 11, INK)


def busbar_section(c, x):
    c.rect(x + 2, 1, x + 13, 13, INK, BLUE)
    for y in (3, 6, 9):
        c.rect(x + 4, y, x + 11, y + 1, COPPER, COPPER)


def title_block(c, x):
    c.rect(x + 1, 1, x + 14, 13, INK, WHITE)
    c.rect(x + 7, 8, x + 14, 13, INK, LIGHT)
    c.line(x + 7, 10, x + 14, 10, INK)


def new_text_label(c, x):
    text_label(c, x)
    c.line(x + 12, 9, x + 12, 14, GREEN)
    c.line(x + 10, 11, x + 14, 11, GREEN)


def new_picture_label(c, x):
    c.rect(x + 1, 1, x + 14, 13, INK, SKY)
    c.polygon([(x + 2, 12), (x + 6, 6), (x + 10, 12)], GREEN)
    c.circle(x + 11, 4, 1.5, YELLOW, fill=YELLOW)


def measure(c, x):
    c.polygon([(x + 1, 9), (x + 10, 0), (x + 15, 5), (x + 6, 14)], YELLOW, INK)
    for i in range(4):
        c.line(x + 4 + 2 * i, 8 - 2 * i, x + 5 + 2 * i, 9 - 2 * i, INK)


EDIT_MODES = [select, extend, turn, special, run_start, kit, joint, tapoff, new_run,
              supports, fire_barrier, calculate, reset, sos, refresh]
ZOOM = [zoom_window, lambda c, x: magnifier(c, x, "+"), lambda c, x: magnifier(c, x, "-"), zoom_all, pan,
        picture_region]
VIEW = [iso_view(0), iso_view(1), iso_view(2), iso_view(3),
        ortho_view("T"), ortho_view("B"), ortho_view("L"), ortho_view("R"), ortho_view("F"), ortho_view("K"),
        view_angle, rotate]
LABELS = [dimension(True), dimension(False), positions, bom, run_info, text_label, busbar_section, title_block,
          new_text_label, new_picture_label, measure]
