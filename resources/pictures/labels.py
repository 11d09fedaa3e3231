#!/usr/bin/env python3
"""Draws the pictures of the drawing labels (run by hand from this folder;
the results are kept in the repository): the support icon of the run
information block and the maker's logo beside the title block."""

from canvas import BLUE, COPPER, GREY, INK, WHITE, Canvas


def support_icon():
    # A bracket holding a busway housing from below, 32 x 32.
    c = Canvas(32, 32, WHITE)
    c.rect(6, 8, 25, 15, INK, BLUE)
    for x in (10, 15, 20):
        c.rect(x, 10, x + 1, 13, COPPER, COPPER)
    c.rect(4, 16, 27, 18, INK, GREY)
    c.rect(4, 18, 6, 28, INK, GREY)
    c.rect(25, 18, 27, 28, INK, GREY)
    return c


def logo():
    # The maker's mark: a blue housing end with three copper bars and the
    # program's name under it, 96 x 48.
    c = Canvas(96, 48, WHITE)
    c.rect(30, 4, 65, 27, INK, BLUE)
    for y in (9, 15, 21):
        c.rect(35, y, 60, y + 2, COPPER, COPPER)
    words = "QUILLMAR"
    width = Canvas.text_width(words)
    c.text((96 - width) // 2, 33, words, INK)
    return c


def main():
    support_icon().save("supporticon.png")
    logo().save("logo.png")


if __name__ == "__main__":
    main()
