"""The flags of the language list (bitmap 223): 26 cells of 19 x 13 pixels,
five to a row, in the order of the language numbers the language page knows.
Simple, recognisable designs drawn with filled rectangles and a few lines."""

from canvas import Canvas

W, H = 19, 13
CELLS_PER_ROW = 5

RED = (206, 17, 38, 255)
BLUE = (0, 56, 168, 255)
NAVY = (1, 33, 105, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
YELLOW = (252, 209, 22, 255)
GOLD = (255, 206, 0, 255)
GREEN = (0, 146, 70, 255)
SKY = (116, 172, 223, 255)
ORANGE = (255, 136, 62, 255)
CRIMSON = (200, 16, 46, 255)


def fill(c, x, y, x0, y0, x1, y1, colour):
    for yy in range(y0, y1 + 1):
        for xx in range(x0, x1 + 1):
            c.put(x + xx, y + yy, colour)


def vertical(*colours):
    def draw(c, x, y):
        n = len(colours)
        for i, colour in enumerate(colours):
            fill(c, x, y, i * W // n, 0, (i + 1) * W // n - 1, H - 1, colour)
    return draw


def horizontal(*colours, shares=None):
    def draw(c, x, y):
        parts = shares or [1] * len(colours)
        total = sum(parts)
        top = 0
        for colour, part in zip(colours, parts):
            bottom = top + round(H * part / total)
            fill(c, x, y, 0, top, W - 1, bottom - 1, colour)
            top = bottom
        fill(c, x, y, 0, top, W - 1, H - 1, colours[-1])
    return draw


def nordic(ground, cross, inner=None):
    def draw(c, x, y):
        fill(c, x, y, 0, 0, W - 1, H - 1, ground)
        fill(c, x, y, 5, 0, 8, H - 1, cross)
        fill(c, x, y, 0, 5, W - 1, 7, cross)
        if inner:
            fill(c, x, y, 6, 0, 7, H - 1, inner)
            fill(c, x, y, 0, 6, W - 1, 6, inner)
    return draw


def usa(c, x, y):
    for i in range(H):
        fill(c, x, y, 0, i, W - 1, i, RED if i % 2 == 0 else WHITE)
    fill(c, x, y, 0, 0, 7, 6, NAVY)
    for sy in range(1, 6, 2):
        for sx in range(1, 7, 2):
            c.put(x + sx, y + sy, WHITE)


def uk(c, x, y):
    for yy in range(H):
        for xx in range(W):
            # Distance from the two diagonals, in pixels across.
            d1 = abs(yy - xx * (H - 1) / (W - 1))
            d2 = abs(yy - (H - 1) + xx * (H - 1) / (W - 1))
            colour = NAVY
            if min(d1, d2) < 1.6:
                colour = WHITE
            if min(d1, d2) < 0.6:
                colour = RED
            if 7 <= xx <= 11 or 4 <= yy <= 8:
                colour = WHITE
            if 8 <= xx <= 10 or 5 <= yy <= 7:
                colour = RED
            c.put(x + xx, y + yy, colour)


def with_disc(ground, disc, radius=3):
    def draw(c, x, y):
        fill(c, x, y, 0, 0, W - 1, H - 1, ground)
        c.circle(x + W // 2, y + H // 2, radius, disc, disc)
    return draw


def china(c, x, y):
    fill(c, x, y, 0, 0, W - 1, H - 1, RED)
    fill(c, x, y, 2, 2, 4, 4, GOLD)
    for sx, sy in ((6, 1), (7, 3), (7, 5), (6, 6)):
        c.put(x + sx, y + sy, GOLD)


def turkey(c, x, y):
    fill(c, x, y, 0, 0, W - 1, H - 1, RED)
    c.circle(x + 7, y + 6, 4, WHITE, WHITE)
    c.circle(x + 8, y + 6, 3, RED, RED)
    fill(c, x, y, 12, 5, 13, 7, WHITE)


def greece(c, x, y):
    for i in range(H):
        fill(c, x, y, 0, i, W - 1, i, BLUE if (i * 9 // H) % 2 == 0 else WHITE)
    fill(c, x, y, 0, 0, 6, 6, BLUE)
    fill(c, x, y, 3, 0, 3, 6, WHITE)
    fill(c, x, y, 0, 3, 6, 3, WHITE)


def brazil(c, x, y):
    fill(c, x, y, 0, 0, W - 1, H - 1, GREEN)
    c.polygon([(x + 9, y + 1), (x + 17, y + 6), (x + 9, y + 11), (x + 1, y + 6)], YELLOW)
    c.circle(x + 9, y + 6, 3, NAVY, NAVY)


def argentina(c, x, y):
    horizontal(SKY, WHITE, SKY)(c, x, y)
    c.circle(x + 9, y + 6, 1, GOLD, GOLD)


def spain(c, x, y):
    horizontal(RED, YELLOW, RED, shares=[1, 2, 1])(c, x, y)


def portugal(c, x, y):
    fill(c, x, y, 0, 0, 7, H - 1, GREEN)
    fill(c, x, y, 8, 0, W - 1, H - 1, RED)
    c.circle(x + 7, y + 6, 2, GOLD, GOLD)


def czechia(c, x, y):
    fill(c, x, y, 0, 0, W - 1, 5, WHITE)
    fill(c, x, y, 0, 6, W - 1, H - 1, RED)
    for i in range(H):
        fill(c, x, y, 0, i, (6 - abs(6 - i)) * 9 // 6, i, BLUE)


def slovakia(c, x, y):
    horizontal(WHITE, BLUE, RED)(c, x, y)
    c.rect(x + 3, y + 3, x + 7, y + 9, WHITE, RED)
    fill(c, x, y, 5, 4, 5, 8, WHITE)


def austria(c, x, y):
    horizontal(RED, WHITE, RED)(c, x, y)


# In the order of the language numbers 1, 33, 49, 39, 34, 54, 45, 30, 47, 31,
# 7, 46, 44, 90, 358, 48, 43, 55, 380, 421, 36, 420, 353, 351, 86, 81.
FLAGS = [
    usa,                                   # 1 United States
    vertical(BLUE, WHITE, RED),            # 33 France
    horizontal(BLACK, RED, GOLD),          # 49 Germany
    vertical(GREEN, WHITE, RED),           # 39 Italy
    spain,                                 # 34 Spain
    argentina,                             # 54 Argentina
    nordic(RED, WHITE),                    # 45 Denmark
    greece,                                # 30 Greece
    nordic(RED, WHITE, NAVY),              # 47 Norway
    horizontal(RED, WHITE, BLUE),          # 31 Netherlands
    horizontal(WHITE, BLUE, RED),          # 7 Russia
    nordic(BLUE, YELLOW),                  # 46 Sweden
    uk,                                    # 44 United Kingdom
    turkey,                                # 90 Turkey
    nordic(WHITE, BLUE),                   # 358 Finland
    horizontal(WHITE, CRIMSON),            # 48 Poland
    austria,                               # 43 Austria
    brazil,                                # 55 Brazil
    horizontal(BLUE, YELLOW),              # 380 Ukraine
    slovakia,                              # 421 Slovakia
    horizontal(RED, WHITE, GREEN),         # 36 Hungary
    czechia,                               # 420 Czechia
    vertical(GREEN, WHITE, ORANGE),        # 353 Ireland
    portugal,                              # 351 Portugal
    china,                                 # 86 China
    with_disc(WHITE, CRIMSON),             # 81 Japan
]


def flags():
    c = Canvas(96, 79, WHITE)
    for i, draw in enumerate(FLAGS):
        draw(c, (i % CELLS_PER_ROW) * W, (i // CELLS_PER_ROW) * H)
    return c
