"""A small baseline JPEG writer (8-bit, YCbCr without subsampling, flat
quantisation, fixed-length Huffman codes): enough for the splash picture."""

import math
import struct


def _zigzag():
    order = []
    for s in range(15):
        cells = [(i, s - i) for i in range(8) if 0 <= s - i < 8]
        order.extend(cells if s % 2 else reversed(cells))
    return [r * 8 + c for r, c in order]


ZIGZAG = _zigzag()
COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]
SCALE = [1 / math.sqrt(2)] + [1.0] * 7

# Every symbol of a table gets a code of the same length: the lengths are
# valid (fewer symbols than codes) and no code is all ones.
DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]
DC_LENGTH, AC_LENGTH = 4, 8


def _codes(symbols):
    return {s: i for i, s in enumerate(symbols)}


DC_CODES, AC_CODES = _codes(DC_SYMBOLS), _codes(AC_SYMBOLS)


class _Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc, self.n = 0, 0

    def write(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def flush(self):
        while self.n:
            self.write(1, 1)


def _size(v):
    return abs(v).bit_length()


def _fdct(block):
    rows = [[SCALE[u] / 2 * sum(block[y * 8 + x] * COS[u][x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [SCALE[v] / 2 * sum(rows[y][u] * COS[v][y] for y in range(8)) for v in range(8) for u in range(8)]


def _encode_block(bits, block, quant, previous_dc):
    coef = _fdct(block)
    q = [int(round(coef[ZIGZAG[i]] / quant)) for i in range(64)]
    diff = q[0] - previous_dc
    size = _size(diff)
    bits.write(DC_CODES[size], DC_LENGTH)
    if size:
        bits.write(diff if diff > 0 else diff + (1 << size) - 1, size)
    run = 0
    for v in q[1:]:
        if v == 0:
            run += 1
            continue
        while run > 15:
            bits.write(AC_CODES[0xF0], AC_LENGTH)
            run -= 16
        size = _size(v)
        bits.write(AC_CODES[(run << 4) | size], AC_LENGTH)
        bits.write(v if v > 0 else v + (1 << size) - 1, size)
        run = 0
    if run:
        bits.write(AC_CODES[0x00], AC_LENGTH)
    return q[0]


def _segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def _huffman_table(table_class, table_id, symbols, length):
    counts = [0] * 16
    counts[length - 1] = len(symbols)
    return bytes([(table_class << 4) | table_id]) + bytes(counts) + bytes(symbols)


def write_jpeg(path, width, height, pixels, quant=3):
    """pixels: rows of (r, g, b[, a]) tuples; alpha is ignored."""
    planes = [[], [], []]
    for row in pixels:
        ys, cbs, crs = [], [], []
        for p in row:
            r, g, b = p[0], p[1], p[2]
            ys.append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            cbs.append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            crs.append(0.5 * r - 0.418688 * g - 0.081312 * b)
        for plane, values in zip(planes, (ys, cbs, crs)):
            plane.append(values)

    out = bytearray(b"\xFF\xD8")
    out += _segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += _segment(0xDB, bytes([0]) + bytes([quant] * 64))
    out += _segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0]))
    out += _segment(0xC4, _huffman_table(0, 0, DC_SYMBOLS, DC_LENGTH) + _huffman_table(1, 0, AC_SYMBOLS, AC_LENGTH))
    out += _segment(0xDA, bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0]))

    bits = _Bits()
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                plane = planes[c]
                block = [plane[min(by + y, height - 1)][min(bx + x, width - 1)] for y in range(8) for x in range(8)]
                previous[c] = _encode_block(bits, block, quant, previous[c])
    bits.flush()
    out += bits.out
    out += b"\xFF\xD9"
    with open(path, "wb") as f:
        f.write(out)
