#!/usr/bin/env python3
"""Writes a 32 x 32, 16-colour .ico file from a picture drawn in text.

    make_ico.py pelvik.txt pelvik.ico

The picture has 32 rows of 32 characters, '0'-'F' for the colours below and '.' for a
transparent pixel; lines starting with '#' are comments. The icon holds one image: a
bitmap header, the palette, the colour rows and the transparency mask, both bottom-up."""
import struct
import sys

SIZE = 32
# The 16 colours of the standard palette, as red, green, blue.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def read_picture(path):
    with open(path, encoding="ascii") as text:
        rows = [line.rstrip("\n") for line in text if not line.startswith("#")]
    if len(rows) != SIZE or any(len(row) != SIZE for row in rows):
        sys.exit(f"{path}: the picture must be {SIZE} rows of {SIZE} characters")
    for row in rows:
        for c in row:
            if c != "." and c not in "0123456789ABCDEF":
                sys.exit(f"{path}: '{c}' is neither a colour nor '.'")
    return rows


def image(rows):
    colours = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bitmaps run bottom-up
        indices = [0 if c == "." else int(c, 16) for c in row]
        for x in range(0, SIZE, 2):
            colours.append(indices[x] << 4 | indices[x + 1])
        bits = 0
        for c in row:
            bits = bits << 1 | (c == ".")
        mask += bits.to_bytes(SIZE // 8, "big")
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    # The header's height counts the colour rows and the mask rows.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(colours) + len(mask), 0, 0, 0, 0)
    return header + palette + bytes(colours) + bytes(mask)


def main():
    source, target = sys.argv[1:3]
    data = image(read_picture(source))
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(data), 6 + 16)
    with open(target, "wb") as ico:
        ico.write(directory + entry + data)


main()
