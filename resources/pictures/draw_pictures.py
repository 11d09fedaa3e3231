#!/usr/bin/env python3
"""Draws the program's pictures (run by hand from this folder; the results
are kept in the repository): the program icon, the toolbar button strips,
the status-bar picture, the calculation-errors pictures, the language flags, the element pictures
(elements/), the grid's two resize cursors, the design view's cursors (cursors/) and
the splash picture."""

import os

import cursors
import connectionpages
import elementpages
import elements
import flags
import propwindow
import tapoffframes
import toolbars
from canvas import BLUE, COPPER, GREEN, GREY, INK, LIGHT, PALE, SKY, WHITE, YELLOW, Canvas
from jpeg import write_jpeg


def icon():
    c = Canvas(32, 32)
    # A busway housing seen from its end: a blue case holding three copper bars.
    c.rect(3, 6, 28, 25, INK, BLUE)
    for y in (10, 15, 20):
        c.rect(7, y, 24, y + 1, COPPER, COPPER)
    return c


def main_toolbar():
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


def status_picture():
    """The status-bar picture, 43 x 18: a small busway length and the program's mark."""
    c = Canvas(43, 18)
    c.rect(1, 6, 24, 11, INK, BLUE)
    c.line(2, 8, 23, 8, COPPER)
    c.line(2, 9, 23, 9, COPPER)
    c.rect(25, 3, 41, 14, INK, PALE)
    c.text(28, 5, "Q", BLUE)
    c.line(34, 8, 39, 8, COPPER)
    return c


def hint_icon():
    """The pricing hint's icon, 32 x 32: a blue disc with a white "i"."""
    c = Canvas(32, 32)
    c.circle(15, 15, 13, INK, BLUE)
    c.rect(14, 7, 17, 10, WHITE, WHITE)
    c.rect(14, 13, 17, 24, WHITE, WHITE)
    c.rect(12, 23, 19, 24, WHITE, WHITE)
    return c


def splash():
    """446 x 345: a busway run fed from a switchboard, and the program's name."""
    c = Canvas(446, 345, WHITE)
    c.rect(0, 0, 445, 344, GREY)
    c.polygon([(0, 300), (446, 300), (446, 345), (0, 345)], BLUE)
    title = "QUILLMAR"
    c.text((446 - Canvas.text_width(title, 6)) // 2, 28, title, BLUE, scale=6)
    subtitle = "BUSWAY DESIGN AND PRICING"
    c.text((446 - Canvas.text_width(subtitle, 2)) // 2, 86, subtitle, INK, scale=2)

    box = elements.box
    # The switchboard, the run along the floor, an elbow and the riser.
    box(c, 40, 150, 60, 110, 24, front=PALE, top=WHITE, side=LIGHT)
    for x in (46, 72):
        c.rect(x, 156, x + 22, 252, INK, LIGHT)
    box(c, 100, 200, 220, 20, 36)
    for x in (150, 210, 270):
        c.line(x, 200, x, 220, INK)
    box(c, 320, 120, 20, 100, 36)
    box(c, 340, 120, 60, 20, 36)
    # Tap-off units hanging under the run.
    for x in (130, 190, 250):
        c.line(x + 10, 220, x + 10, 232, INK)
        box(c, x, 232, 22, 28, 10, front=LIGHT, top=PALE, side=PALE)
    c.text(12, 316, "7.7", WHITE, scale=2)
    return c


def new_work_frame():
    """The frame of the three pictures of the kinds of new work, 150 x 100."""
    c = Canvas(150, 100, WHITE)
    c.rect(0, 0, 149, 99, GREY)
    return c


def new_linear():
    """Pricing by linear metre: a busway length with its metre marks and a price form."""
    c = new_work_frame()
    elements.box(c, 14, 22, 104, 14, 16)
    for x in range(14, 119, 26):
        c.line(x, 46, x, 52, INK)
    c.line(14, 49, 118, 49, INK)
    c.text(58, 56, "1 M", INK, scale=2)
    c.rect(14, 74, 135, 90, INK, PALE)
    for x in (54, 94):
        c.line(x, 74, x, 90, INK)
    c.text(100, 79, "EUR", BLUE)
    return c


def new_reference():
    """Pricing by reference: a form of catalogue references grouped in a section."""
    c = new_work_frame()
    c.rect(14, 12, 135, 88, INK, WHITE)
    c.rect(14, 12, 135, 24, INK, SKY)
    c.text(20, 15, "REF", INK)
    for row, y in enumerate(range(30, 86, 12)):
        c.text(20, y, "KT%02d" % (row + 1), BLUE)
        c.rect(62, y, 62 + 30 + 8 * (row % 3), y + 6, LIGHT, LIGHT)
        c.text(112, y, str(row + 1), INK)
    return c


def new_design():
    """Graphic design: a busway run in 3D with an elbow, a riser and tap-off units."""
    c = new_work_frame()
    box = elements.box
    box(c, 12, 54, 70, 10, 14)
    box(c, 82, 54, 12, 10, 14)
    box(c, 82, 14, 12, 40, 14)
    for x in (24, 48):
        c.line(x + 5, 64, x + 5, 70, INK)
        box(c, x, 70, 12, 14, 6, front=LIGHT, top=PALE, side=PALE)
    c.rect(112, 20, 136, 86, INK, PALE)
    c.line(112, 40, 136, 40, INK)
    return c


def column_size_cursor():
    # Over a column border: a bar with arrows to the left and to the right.
    c = Canvas(32, 32)
    c.rect(15, 8, 16, 23, INK, INK)
    for x0, x1, tip in ((4, 13, 4), (18, 27, 27)):
        c.line(x0, 15, x1, 15, INK)
        c.line(x0, 16, x1, 16, INK)
        step = 1 if tip == 4 else -1
        c.line(tip, 15, tip + 4 * step, 11, INK)
        c.line(tip, 16, tip + 4 * step, 20, INK)
    return c


def row_move_cursor():
    # A row dragged by its item mark: a row outline with arrows up and down.
    c = Canvas(32, 32)
    c.rect(6, 13, 25, 18, INK, WHITE)
    for tip, step in ((3, 1), (28, -1)):
        c.line(15, tip, 15, tip + 7 * step, INK)
        c.line(16, tip, 16, tip + 7 * step, INK)
        c.line(15, tip, 12, tip + 3 * step, INK)
        c.line(16, tip, 19, tip + 3 * step, INK)
    return c


def row_size_cursor():
    # Over a row border: a bar with arrows up and down.
    c = Canvas(32, 32)
    c.rect(8, 15, 23, 16, INK, INK)
    for y0, y1, tip in ((4, 13, 4), (18, 27, 27)):
        c.line(15, y0, 15, y1, INK)
        c.line(16, y0, 16, y1, INK)
        step = 1 if tip == 4 else -1
        c.line(15, tip, 11, tip + 4 * step, INK)
        c.line(16, tip, 20, tip + 4 * step, INK)
    return c


def calc_error():
    """The calculation-errors dialog's picture, 32 x 32: a warning sign over a busway length."""
    c = Canvas(32, 32)
    c.rect(1, 24, 30, 29, INK, BLUE)
    c.line(2, 26, 29, 26, COPPER)
    c.line(2, 27, 29, 27, COPPER)
    c.polygon([(15, 1), (29, 21), (2, 21)], YELLOW, INK)
    c.rect(15, 7, 16, 15, INK, INK)
    c.rect(15, 17, 16, 18, INK, INK)
    return c


def zoom_element():
    """16 x 16: a magnifier over a small element box (zoom to the element)."""
    c = Canvas(16, 16)
    c.rect(1, 9, 8, 13, INK, BLUE)
    c.circle(9, 6, 4, INK, SKY)
    c.thick_line(12, 9, 15, 13, INK, 2)
    return c


def zoom_all():
    """16 x 16: a magnifier inside the corners of the whole drawing (zoom all)."""
    c = Canvas(16, 16)
    for x, y, dx, dy in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1)):
        c.line(x, y, x + 3 * dx, y, INK)
        c.line(x, y, x, y + 3 * dy, INK)
    c.circle(7, 7, 3, INK, SKY)
    c.thick_line(9, 9, 12, 12, INK, 2)
    return c


def cost_summary():
    """12 x 12: a coin under an "i" (the cost summary of the alternatives)."""
    c = Canvas(12, 12)
    c.circle(5, 6, 5, INK, YELLOW)
    c.rect(5, 2, 6, 3, INK, INK)
    c.rect(5, 5, 6, 9, INK, INK)
    return c


def customer_file(into):
    """16 x 14: a customer card with an arrow coming in (read) or going out (write)."""
    c = Canvas(16, 14)
    c.rect(5, 1, 15, 12, INK, WHITE)
    for y in (4, 7, 10):
        c.line(8, y, 13, y, GREY)
    c.circle(8, 4, 1, BLUE, BLUE)
    if into:
        c.thick_line(0, 7, 6, 7, GREEN, 2)
        c.polygon([(7, 7), (4, 4), (4, 10)], GREEN)
    else:
        c.thick_line(4, 7, 10, 7, BLUE, 2)
        c.polygon([(0, 7), (3, 4), (3, 10)], BLUE)
    return c


def tab_arrows():
    """The sheet tab strip's scroll buttons, 366 x 17: six images of 61 x 17,
    each holding the buttons first, previous, next and last 16 pixels apart.
    Image 0 all raised, 1 to 4 with one button pressed, 5 all disabled."""
    c = Canvas(366, 17)
    face = (240, 240, 240, 255)
    shadow = (160, 160, 160, 255)
    dark = (105, 105, 105, 255)

    def button(x, pressed, disabled):
        c.rect(x, 0, x + 14, 16, face, face)
        if pressed:
            c.line(x, 0, x + 14, 0, dark)
            c.line(x, 0, x, 16, dark)
            c.line(x + 14, 1, x + 14, 16, WHITE)
            c.line(x + 1, 16, x + 14, 16, WHITE)
        else:
            c.line(x, 0, x + 14, 0, WHITE)
            c.line(x, 0, x, 16, WHITE)
            c.line(x + 14, 1, x + 14, 16, dark)
            c.line(x + 1, 16, x + 14, 16, dark)
            c.line(x + 13, 2, x + 13, 15, shadow)
            c.line(x + 2, 15, x + 13, 15, shadow)
        return shadow if disabled else INK

    def arrow(x, colour, left, bar, shift):
        # A triangle 4 wide pointing left or right, with a bar at its tip.
        mid = 8 + shift
        tip = x + 5 + shift if left else x + 9 + shift
        for d in range(4):
            col = tip + d if left else tip - d
            c.line(col, mid - d, col, mid + d, colour)
        if bar:
            bx = tip - 2 if left else tip + 2
            c.line(bx, mid - 3, bx, mid + 3, colour)

    for image in range(6):
        for i in range(4):
            x = image * 61 + 16 * i + 1
            pressed = image == i + 1
            colour = button(x, pressed, image == 5)
            shift = 1 if pressed else 0
            arrow(x, colour, i < 2, i in (0, 3), shift)
    return c


def dots():
    # The in-line piece's faces: a sparse pattern of dots on white, 8 x 8.
    c = Canvas(8, 8, WHITE)
    for x, y in ((1, 1), (5, 3), (1, 5), (5, 7)):
        c.put(x, y, (0, 0, 0, 255))
    return c


def emblem():
    # The upstream connection's emblem on a feed unit: a blue disc holding a
    # white plug with two copper pins, 20 x 20 in a few plain colours.
    c = Canvas(20, 20, WHITE)
    c.circle(9, 9, 9, INK, BLUE)
    c.rect(6, 6, 13, 13, INK, WHITE)
    c.rect(8, 2, 8, 6, COPPER, COPPER)
    c.rect(11, 2, 11, 6, COPPER, COPPER)
    c.rect(9, 13, 10, 17, INK, INK)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    os.chdir(here)
    for name, canvas in (
        ("quillmar.png", icon()),
        ("maintoolbar.png", main_toolbar()),
        ("edittoolbar.png", toolbars.strip(toolbars.EDIT_MODES)),
        ("zoomtoolbar.png", toolbars.strip(toolbars.ZOOM)),
        ("viewtoolbar.png", toolbars.strip(toolbars.VIEW)),
        ("labeltoolbar.png", toolbars.strip(toolbars.LABELS)),
        ("status.png", status_picture()),
        ("newlinear.png", new_linear()),
        ("newreference.png", new_reference()),
        ("newdesign.png", new_design()),
        ("flags.png", flags.flags()),
        ("sizecolumn.png", column_size_cursor()),
        ("sizerow.png", row_size_cursor()),
        ("moverow.png", row_move_cursor()),
        ("tabarrows.png", tab_arrows()),
        ("proptoolbar.png", propwindow.navigation()),
        ("pin.png", propwindow.pin()),
        ("dots.png", dots()),
        ("emblem.png", emblem()),
        ("hint.png", hint_icon()),
        ("calcerror.png", calc_error()),
        ("zoomelement.png", zoom_element()),
        ("zoomall.png", zoom_all()),
        ("linemark.png", elementpages.line_mark()),
        ("jointmarkjt.png", elementpages.joint_mark(False)),
        ("jointmarkjs.png", elementpages.joint_mark(True)),
        ("tapoffbutton.png", elementpages.tap_off()),
        ("mountside.png", elementpages.mounting()),
        ("warning.png", elementpages.warning()),
        ("costsummary.png", cost_summary()),
        ("customerin.png", customer_file(True)),
        ("customerout.png", customer_file(False)),
    ):
        canvas.save(name)
    for name, canvas in tapoffframes.pictures():
        canvas.save(name)
    for name, canvas in connectionpages.pictures():
        canvas.save(name)
    cursors.save_all("cursors")
    os.makedirs("elements", exist_ok=True)
    for name, draw in elements.PICTURES.items():
        draw().save(os.path.join("elements", name + ".png"))
    picture = splash()
    write_jpeg("splash.jpg", picture.width, picture.height, picture.px)


if __name__ == "__main__":
    main()
