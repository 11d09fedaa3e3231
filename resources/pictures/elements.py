"""The element pictures of the property pages: small line drawings of feed
units, end pieces, elbows, upstream equipment, covers and flexible
connections, 96 x 64 pixels on white, in an oblique view (depth drawn up and
to the right)."""

import math

from canvas import BLUE, COPPER, GREY, INK, LIGHT, PALE, RED, SKY, WHITE, YELLOW, Canvas

WIDTH, HEIGHT = 96, 64
DX, DY = 0.7, -0.5  # the depth direction on the picture


def new_canvas():
    c = Canvas(WIDTH, HEIGHT, WHITE)
    c.rect(0, 0, WIDTH - 1, HEIGHT - 1, LIGHT)
    return c


def box(c, x, y, w, h, d, front=SKY, top=PALE, side=LIGHT):
    """A box whose front face has its top-left corner at (x, y)."""
    ox, oy = d * DX, d * DY
    c.polygon([(x, y), (x + ox, y + oy), (x + w + ox, y + oy), (x + w, y)], top, INK)
    c.polygon([(x + w, y), (x + w + ox, y + oy), (x + w + ox, y + h + oy), (x + w, y + h)], side, INK)
    c.polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], front, INK)


def busway(c, x, y, length, edgewise=False):
    """A straight busway length along the picture's x axis."""
    if edgewise:
        box(c, x, y - 8, length, 16, 6)
    else:
        box(c, x, y - 4, length, 8, 14)


def riser(c, x, y, length, edgewise=False):
    """A vertical busway length going up from (x, y)."""
    if edgewise:
        box(c, x, y - length, 6, length, 14)
    else:
        box(c, x, y - length, 14, length, 6)


def gland(c, x, y):
    c.circle(x, y, 2.5, INK, fill=GREY)


def cable(c, points):
    c.polyline(points, INK, 2)


def braid(c, x0, y0, x1, y1, waves=3, amplitude=3, colour=COPPER):
    """A flexible braid: a wavy band from (x0, y0) to (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    nx, ny = -uy, ux
    for offset in (-2, 0, 2):
        pts = []
        for i in range(41):
            t = i / 40
            w = amplitude * math.sin(t * waves * 2 * math.pi)
            pts.append((x0 + ux * length * t + nx * (w + offset), y0 + uy * length * t + ny * (w + offset)))
        c.polyline(pts, colour if offset else INK)


def plate(c, x, y, w, h):
    c.rect(x, y, x + w, y + h, INK, LIGHT)
    for bx, by in ((x + 2, y + 2), (x + w - 2, y + 2), (x + 2, y + h - 2), (x + w - 2, y + h - 2)):
        c.put(bx, by, INK)


def elbow(c, x, y, turn, edgewise=True, arm=30):
    """A busway elbow: a horizontal arm from the left to the corner at (x, y),
    then a second arm going 'up', 'down', 'back' or 'front'."""
    busway(c, x - arm, y, arm, edgewise)
    if turn == "up":
        riser(c, x, y - (8 if edgewise else 4), arm, edgewise)
    elif turn == "down":
        riser(c, x, y + arm + (8 if edgewise else 4), arm, edgewise)
    elif turn == "back":
        ox, oy = arm * DX, arm * DY
        h = 16 if edgewise else 8
        top = y - h // 2
        c.polygon([(x, top), (x + ox, top + oy), (x + ox + 6, top + oy), (x + 6, top)], PALE, INK)
        c.polygon([(x + 6, top), (x + 6 + ox, top + oy), (x + 6 + ox, top + h + oy), (x + 6, top + h)], LIGHT, INK)
    elif turn == "front":
        h = 16 if edgewise else 8
        box(c, x - 2, y - h // 2 + 10, 10, h, 0)
        c.polyline([(x, y + h // 2), (x - 12, y + h // 2 + 14), (x - 4, y + h // 2 + 14), (x + 8, y + h // 2)], INK)


def end_cap(c, x, y, h, bolts=False, colour=RED):
    c.rect(x, y - h // 2 - 2, x + 3, y + h // 2 + 2, INK, colour)
    if bolts:
        for by in (y - h // 2, y + h // 2):
            c.put(x + 1, by, WHITE)


# --- Feed units -----------------------------------------------------------------

def feed_unit(entry):
    def draw():
        c = new_canvas()
        busway(c, 44, 38, 46)
        box(c, 14, 20, 30, 30, 12, front=LIGHT, top=PALE, side=PALE)
        if entry in ("top", "both"):
            for gx in (22, 30, 38):
                gland(c, gx + 4, 16)
                cable(c, [(gx + 4, 14), (gx + 4, 4)])
        if entry in ("bottom", "both"):
            for gx in (20, 28, 36):
                gland(c, gx, 50)
                cable(c, [(gx, 52), (gx, 62)])
        if entry == "end":
            for gy in (28, 36, 44):
                gland(c, 14, gy)
                cable(c, [(12, gy), (3, gy)])
        if entry == "transformer":
            plate(c, 4, 22, 8, 24)
            braid(c, 6, 22, 6, 6, waves=2, amplitude=2)
        if entry == "switchboard":
            c.rect(2, 8, 10, 58, INK, PALE)
            c.line(10, 34, 14, 34, INK)
            c.line(10, 38, 14, 38, INK)
        return c
    return draw


# --- End pieces ------------------------------------------------------------------

def end_piece(kind):
    def draw():
        c = new_canvas()
        if kind == "edge":
            busway(c, 20, 34, 60, edgewise=True)
            end_cap(c, 16, 34, 16)
        elif kind in ("flat1", "flat2"):
            busway(c, 20, 36, 60)
            end_cap(c, 16, 36, 8, bolts=kind == "flat2")
            if kind == "flat2":
                c.rect(8, 30, 15, 42, INK, PALE)
        else:
            turn = {"el1": "up", "el3": "down", "el4": "back"}[kind]
            y = 42 if turn == "up" else 22
            elbow(c, 54, y, turn, edgewise=False, arm=34)
            if turn == "up":
                c.rect(54, 6, 68, 9, INK, RED)
            elif turn == "down":
                c.rect(54, 60, 68, 62, INK, RED)
            else:
                c.rect(78, 2, 82, 14, INK, RED)
            end_cap(c, 16, y, 8)
        return c
    return draw


# --- Elbows of the JR range -------------------------------------------------------

def jr_elbow(turns, edgewise=True):
    def draw():
        c = new_canvas()
        if len(turns) == 1:
            turn = turns[0]
            y = {"up": 48, "down": 18, "back": 34, "front": 26}[turn]
            elbow(c, 52, y, turn, edgewise)
        else:
            # Two elbows in a row: across, then the two turns one after the other.
            busway(c, 6, 48, 30, edgewise)
            riser(c, 36, 40 if edgewise else 44, 22, edgewise)
            second = turns[1]
            top = 18 if edgewise else 22
            if second == "across":
                busway(c, 42 if edgewise else 50, top, 44, edgewise)
            elif second == "back":
                ox, oy = 26 * DX, 26 * DY
                c.polygon([(36, top - 4), (36 + ox, top - 4 + oy), (50 + ox, top - 4 + oy), (50, top - 4)], PALE, INK)
            else:
                box(c, 36, top - 12, 14 if not edgewise else 6, 10, 8, front=SKY)
        return c
    return draw


# --- Upstream equipment ----------------------------------------------------------

def transformer():
    c = new_canvas()
    box(c, 22, 22, 44, 34, 12, front=LIGHT)
    for fx in range(26, 64, 4):
        c.line(fx, 26, fx, 52, GREY)
    for bx in (34, 44, 54):
        c.rect(bx, 10, bx + 3, 18, INK, PALE)
        c.circle(bx + 1.5, 8, 2, INK, fill=COPPER)
    return c


def switchboard():
    c = new_canvas()
    box(c, 20, 8, 50, 50, 10, front=PALE)
    for dx in (20, 45):
        c.rect(dx + 2, 10, dx + 23, 56, INK, LIGHT)
        c.rect(dx + 18, 30, dx + 20, 36, INK, GREY)
    c.rect(30, 14, 40, 20, INK, YELLOW)
    return c


# --- Covers ----------------------------------------------------------------------

def cover(position, jr=False):
    """A busway housing with a cover on one of eight places (1 to 8), or a
    full hood (0)."""
    def draw():
        c = new_canvas()
        h = 14 if jr else 8
        busway(c, 10, 38, 76, edgewise=jr)
        if position == 0:
            box(c, 32, 38 - h // 2 - 6, 30, h + 12, 16, front=YELLOW, top=(250, 230, 150, 255), side=YELLOW)
            return c
        left = position in (1, 2, 5, 6)
        above = position in (1, 3, 5, 7)
        near = position <= 4
        x = 18 if left else 58
        d = 14 if not jr else 6
        if above:
            ox, oy = (0, 0) if near else (d * DX * 0.5, d * DY * 0.5)
            c.rect(round(x + ox), round(38 - h // 2 - 7 + oy), round(x + 20 + ox), round(38 - h // 2 - 2 + oy), INK,
                   YELLOW)
        else:
            c.rect(x, 38 + h // 2 + 2, x + 20, 38 + h // 2 + 7, INK, YELLOW)
            if not near:
                c.line(x, 38 + h // 2 + 9, x + 20, 38 + h // 2 + 9, GREY)
        return c
    return draw


# --- Flexible connections ------------------------------------------------------------

def flexible(kind, jr=False):
    def draw():
        c = new_canvas()
        h = 14 if jr else 10
        if kind == "straight":
            plate(c, 10, 32 - h, 6, 2 * h)
            plate(c, 78, 32 - h, 6, 2 * h)
            braid(c, 16, 32, 78, 32)
        elif kind == "offset":
            plate(c, 10, 16, 6, 2 * h)
            plate(c, 78, 46 - 2 * h, 6, 2 * h)
            braid(c, 16, 16 + h, 78, 46 - h)
        elif kind == "angle":
            plate(c, 10, 40, 2 * h, 6)
            plate(c, 70, 12, 6, 2 * h)
            braid(c, 10 + h, 40, 70, 12 + h, waves=2)
        elif kind == "double":
            plate(c, 10, 12, 6, 40)
            plate(c, 78, 12, 6, 40)
            braid(c, 16, 22, 78, 22)
            braid(c, 16, 42, 78, 42)
        elif kind == "u":
            plate(c, 10, 8, 6, 2 * h)
            plate(c, 10, 56 - 2 * h, 6, 2 * h)
            c.arc(16, 32, 20, -90, 90, COPPER, 3)
        elif kind == "long":
            plate(c, 6, 32 - h, 6, 2 * h)
            plate(c, 84, 32 - h, 6, 2 * h)
            braid(c, 12, 32, 84, 32, waves=5, amplitude=2)
        elif kind == "transformer":
            box(c, 50, 34, 36, 22, 8, front=LIGHT)
            for bx in (58, 68, 78):
                c.circle(bx, 30, 2, INK, fill=COPPER)
            plate(c, 8, 14, 18, 6)
            braid(c, 17, 20, 68, 30, waves=2)
        return c
    return draw


PICTURES = {
    "FEEDUNIT_AA": feed_unit("top"),
    "FEEDUNIT_AB": feed_unit("bottom"),
    "FEEDUNIT_AC": feed_unit("end"),
    "FEEDUNIT_AD": feed_unit("both"),
    "FEEDUNIT_AK": feed_unit("transformer"),
    "FEEDUNIT_AL": feed_unit("switchboard"),
    "EMBOUT_CHANT": end_piece("edge"),
    "EMBOUT_PLAT1": end_piece("flat1"),
    "EMBOUT_PLAT2": end_piece("flat2"),
    "EMBOUT_EL1": end_piece("el1"),
    "EMBOUT_EL3": end_piece("el3"),
    "EMBOUT_EL4": end_piece("el4"),
    "ER1_JR": jr_elbow(["up"]),
    "ER3_JR": jr_elbow(["down"]),
    "ER4_JR": jr_elbow(["back"]),
    "ER5_JR": jr_elbow(["up", "across"]),
    "ER6_JR": jr_elbow(["up", "back"]),
    "ER7_JR": jr_elbow(["up", "front"]),
    "EL1_JR": jr_elbow(["up"], edgewise=False),
    "EL3_JR": jr_elbow(["down"], edgewise=False),
    "EL4_JR": jr_elbow(["back"], edgewise=False),
    "ERACC_TRF": transformer,
    "ERACC_TBL": switchboard,
    **{f"CAPOT_CR{i}": cover(i) for i in range(1, 9)},
    "CAPOT_CS0": cover(0),
    "CLINQ_YC0": flexible("straight"),
    "CLINQ_YC1": flexible("offset"),
    "CLINQ_YC2": flexible("angle"),
    "CLINQ_YC3": flexible("double"),
    "CLINQ_YC4": flexible("u"),
    "CLINQ_YC5": flexible("long"),
    "CLINQ_YT1": flexible("transformer"),
    "CLQJR_YC1": flexible("straight", jr=True),
    "CLQJR_YC2": flexible("offset", jr=True),
    "CLQJR_YC3": flexible("angle", jr=True),
    "CAPJR_CR1": cover(1, jr=True),
    "CAPJR_CR3": cover(3, jr=True),
    "CAPJR_CR5": cover(5, jr=True),
}
