"""The schematic pictures of the reference line page (600 x 300): one
busway run seen from the side with its feed unit, straight lengths, fixings
and tap-off units (distribution) or luminaires (lighting); and the pictures
of the extra material categories (200 x 200)."""

from canvas import BLUE, COPPER, GREY, INK, LIGHT, PALE, SKY, WHITE, YELLOW, Canvas

W, H = 600, 300


def _run(c, y, thickness, lengths):
    """A busway of a few straight lengths between x 130 and 470, with joints."""
    x0, x1 = 130, 470
    c.rect(x0, y, x1, y + thickness, INK, SKY)
    step = (x1 - x0) // lengths
    for i in range(1, lengths):
        x = x0 + i * step
        c.rect(x - 3, y - 2, x + 3, y + thickness + 2, INK, GREY)
    return x0, x1, step


def _feed(c, x, y, thickness):
    c.rect(x - 44, y - 16, x, y + thickness + 16, INK, BLUE)
    c.rect(x - 36, y - 8, x - 8, y + thickness + 8, WHITE, None)
    c.thick_line(x - 22, y + thickness + 16, x - 22, y + thickness + 60, INK, 3)


def _fixings(c, x0, x1, y, count):
    for i in range(count):
        x = x0 + 20 + i * (x1 - x0 - 40) // max(count - 1, 1)
        c.thick_line(x, 40, x, y, GREY, 2)
        c.rect(x - 8, 36, x + 8, 40, INK, LIGHT)


def _tap_offs(c, x0, step, y, count, cable=False):
    for i in range(count):
        x = x0 + step // 2 + i * step
        if x > 460:
            break
        c.rect(x - 14, y, x + 14, y + 34, INK, PALE if cable else YELLOW)
        c.line(x, y + 34, x, y + 70, INK)
        if cable:
            c.circle(x, y + 74, 4, INK, INK)


def _luminaires(c, x0, x1, y, count):
    for i in range(count):
        x = x0 + 20 + i * (x1 - x0 - 40) // max(count - 1, 1)
        c.line(x, y, x, y + 24, INK)
        c.rect(x - 24, y + 24, x + 24, y + 34, INK, WHITE)
        c.rect(x - 20, y + 34, x + 20, y + 37, YELLOW, YELLOW)


def schematic(lighting, tap_offs=4, cable=False, thickness=16, lengths=4, sections=False):
    c = Canvas(W, H, WHITE)
    y = 120 if lighting else 110
    x0, x1, step = _run(c, y, thickness, lengths)
    _feed(c, x0, y, thickness)
    c.rect(x1, y - 4, x1 + 10, y + thickness + 4, INK, GREY)  # the end cover
    _fixings(c, x0, x1, y, lengths + 1)
    if lighting:
        _luminaires(c, x0, x1, y + thickness, lengths + (1 if sections else 0))
        if cable:
            _tap_offs(c, x0, step, y + thickness + 50, lengths - 1, cable=True)
    else:
        _tap_offs(c, x0, step, y + thickness + 6, tap_offs, cable)
    # A copper stripe along the run: the conductors.
    c.line(x0 + 2, y + thickness // 2, x1 - 2, y + thickness // 2, COPPER)
    return c


PICTURES = {
    "ref_jdp.png": lambda: schematic(True, lengths=3),
    "ref_jdp_sections.png": lambda: schematic(True, lengths=3, sections=True),
    "ref_jba.png": lambda: schematic(True, thickness=12),
    "ref_jba_cable.png": lambda: schematic(True, thickness=12, cable=True),
    "ref_jbb.png": lambda: schematic(True, thickness=14),
    "ref_jbb_cable.png": lambda: schematic(True, thickness=14, cable=True),
    "ref_jbx.png": lambda: schematic(True, thickness=10, lengths=2),
    "ref_jna.png": lambda: schematic(False, tap_offs=4, thickness=18),
    "ref_jsa.png": lambda: schematic(False, tap_offs=3, thickness=26, lengths=3),
    "ref_jsc_apod.png": lambda: schematic(False, tap_offs=3, thickness=22, lengths=3),
}


def category(kind):
    """A picture of an extra material category (200 x 200): the busway end
    with the kind of material drawn large."""
    c = Canvas(200, 200, WHITE)
    c.rect(10, 90, 120, 110, INK, SKY)
    c.line(12, 100, 118, 100, COPPER)
    if kind == "ends":
        c.rect(120, 84, 134, 116, INK, GREY)
    elif kind == "joints":
        c.rect(120, 90, 190, 110, INK, SKY)
        c.rect(114, 82, 126, 118, INK, YELLOW)
    elif kind == "elbows":
        c.rect(120, 90, 140, 110, INK, SKY)
        c.rect(120, 110, 140, 190, INK, SKY)
    elif kind == "lengths":
        for y in (40, 140):
            c.rect(10, y, 190, y + 16, INK, SKY)
    elif kind == "other":
        c.circle(160, 100, 24, INK, YELLOW)
    elif kind == "fixings":
        for x in (40, 90):
            c.thick_line(x, 20, x, 90, GREY, 3)
            c.rect(x - 12, 16, x + 12, 22, INK, LIGHT)
    elif kind == "cables":
        c.thick_line(120, 100, 190, 40, INK, 3)
        c.thick_line(120, 100, 190, 160, INK, 3)
    return c


CATEGORIES = {
    "extra_ends.png": lambda: category("ends"),
    "extra_joints.png": lambda: category("joints"),
    "extra_elbows.png": lambda: category("elbows"),
    "extra_lengths.png": lambda: category("lengths"),
    "extra_other.png": lambda: category("other"),
    "extra_fixings.png": lambda: category("fixings"),
    "extra_cables.png": lambda: category("cables"),
}


if __name__ == "__main__":
    import os

    here = os.path.dirname(os.path.abspath(__file__))
    os.makedirs(os.path.join(here, "reference"), exist_ok=True)
    for name, draw in {**PICTURES, **CATEGORIES}.items():
        draw().save(os.path.join(here, "reference", name))
