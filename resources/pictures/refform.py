"""The pictures of the reference form (run by hand from this folder; the
results are kept in the repository): the three lighting variants a new JDP
line may take (180 x 64: one circuit, with sections, with sections and a
cable) and the tree's item pictures (a strip of six 16 x 16 pictures on
green, the mask colour: the folders, a line, the lighting guide and the
lighting calculation)."""

import os

from canvas import BLUE, COPPER, GREY, INK, LIGHT, SKY, WHITE, YELLOW, Canvas

GREEN_MASK = (0, 255, 0, 255)


def variant(sections, cable):
    c = Canvas(180, 64, WHITE)
    y = 18
    # The feed unit, then the run with its luminaires.
    c.rect(6, y - 8, 24, y + 14, INK, BLUE)
    c.rect(24, y, 168, y + 6, INK, SKY)
    c.line(25, y + 3, 167, y + 3, COPPER)
    c.rect(168, y - 2, 172, y + 8, INK, GREY)
    for i in range(4):
        x = 40 + i * 36
        c.line(x, y + 6, x, y + 16, INK)
        c.rect(x - 12, y + 16, x + 12, y + 21, INK, WHITE)
        c.rect(x - 10, y + 21, x + 10, y + 22, YELLOW, YELLOW)
    if sections:
        # The run is cut into sections, each fed on its own.
        for x in (76, 130):
            c.rect(x - 2, y - 4, x + 2, y + 10, INK, LIGHT)
            c.line(x, y - 4, x, 4, INK)
    if cable:
        c.thick_line(15, y + 14, 15, 58, INK, 2)
        c.thick_line(15, 58, 168, 58, INK, 2)
        for x in (58, 112):
            c.line(x, 58, x, y + 6, GREY)
    return c


def tree_images():
    c = Canvas(6 * 16, 16, GREEN_MASK)
    # 0 and 1: a folder, closed and open; 2: a page.
    for i in (0, 1):
        x = 16 * i
        c.rect(x + 1, 4, x + 14, 13, INK, YELLOW)
        c.rect(x + 1, 2, x + 6, 4, INK, YELLOW)
        if i == 1:
            c.rect(x + 3, 7, x + 14, 13, INK, (250, 225, 120, 255))
    c.rect(34, 1, 45, 14, INK, WHITE)
    # 3: a line, a busway length.
    c.rect(49, 6, 62, 10, INK, SKY)
    c.line(50, 8, 61, 8, COPPER)
    # 4: the lighting guide, a book; 5: the calculation, a luminaire.
    c.rect(66, 2, 77, 13, INK, BLUE)
    c.rect(68, 4, 75, 5, WHITE, WHITE)
    c.line(88, 1, 88, 6, INK)
    c.rect(82, 6, 93, 9, INK, WHITE)
    c.rect(83, 10, 92, 12, YELLOW, YELLOW)
    return c


PICTURES = {
    "variant_single.png": lambda: variant(False, False),
    "variant_sections.png": lambda: variant(True, False),
    "variant_cable.png": lambda: variant(True, True),
    "tree_items.png": tree_images,
}


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in PICTURES.items():
        draw().save(os.path.join(here, "reference", name))
