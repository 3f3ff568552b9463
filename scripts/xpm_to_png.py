#!/usr/bin/env python3
"""Converts an XPM picture of at most 16 colours into a 4-bit palette PNG.

The application icon is drawn by hand as XPM text, so that the window can take it as it
stands and the desktop theme gets the PNG it expects. Only the standard library is used:
the build needs nothing beyond Python. The output depends only on the input, so repeated
builds give the same bytes.
"""

import re
import struct
import sys
import zlib

MAX_COLOURS = 16


def read_xpm(text):
    """Returns (width, height, palette, rows): palette maps each pixel key to an (r, g, b)
    tuple or None for a transparent pixel."""
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', text)
    if not strings:
        raise ValueError("no XPM strings found")
    width, height, colours, cpp = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for line in strings[1 : 1 + colours]:
        key, spec = line[:cpp], line[cpp:].split()
        if "c" not in spec:
            raise ValueError(f"colour {key!r} has no 'c' visual")
        value = spec[spec.index("c") + 1]
        if value.lower() == "none":
            palette[key] = None
        elif re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
            palette[key] = tuple(int(value[i : i + 2], 16) for i in (1, 3, 5))
        else:
            raise ValueError(f"colour {key!r}: write {value!r} as #RRGGBB")
    rows = strings[1 + colours : 1 + colours + height]
    if len(rows) != height:
        raise ValueError(f"expected {height} rows, found {len(rows)}")
    for number, row in enumerate(rows, 1):
        if len(row) != width * cpp:
            raise ValueError(f"row {number} is {len(row) // cpp} pixels wide, not {width}")
    return width, height, palette, [[r[i : i + cpp] for i in range(0, len(r), cpp)] for r in rows]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(width, height, palette, rows):
    if len(palette) > MAX_COLOURS:
        raise ValueError(f"{len(palette)} colours: at most {MAX_COLOURS} fit in 4 bits")
    # The transparent entry goes first, so that a single tRNS byte covers it.
    keys = sorted(palette, key=lambda k: palette[k] is not None)
    index = {key: i for i, key in enumerate(keys)}
    plte = b"".join(bytes(palette[k] or (0, 0, 0)) for k in keys)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        indices = [index[key] for key in row] + [0]
        raw.extend((indices[i] << 4) | indices[i + 1] for i in range(0, width, 2))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", plte)
    if palette[keys[0]] is None:
        png += chunk(b"tRNS", b"\x00")
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    return png


def main(argv):
    if len(argv) != 3:
        print("usage: xpm_to_png.py INPUT.xpm OUTPUT.png", file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="ascii") as source:
            png = write_png(*read_xpm(source.read()))
    except (OSError, ValueError) as error:
        print(f"xpm_to_png: {argv[1]}: {error}", file=sys.stderr)
        return 1
    with open(argv[2], "wb") as target:
        target.write(png)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
