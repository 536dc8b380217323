#!/usr/bin/env python3
"""Builds terminal.png, the game's console font, from Debian's Terminus console fonts.

The picture is a 16 x 16 grid of glyphs in column order (character code c sits in column
c // 16, row c % 16), white on black in 8-bit greyscale, covering the whole of code page 437,
the pictures of codes 1-31 and 127 included. Each console font file holds only the few hundred
glyphs of its character set, so the glyphs are gathered from every file of one size and weight.

Usage: tools/make_font.py [--size 24x12] [--weight bold|regular] [--fonts DIR] [--output FILE]
Needs the package console-setup-linux; writes the PNG with zlib alone (no imaging library).
"""

import argparse
import glob
import gzip
import os
import struct
import sys
import zlib

PSF2_MAGIC = b'\x72\xb5\x4a\x86'
PSF2_HAS_UNICODE_TABLE = 1

# What code page 437 shows for the codes that Python's codec maps to control characters.
CONTROL_PICTURES = {
    1: 0x263A, 2: 0x263B, 3: 0x2665, 4: 0x2666, 5: 0x2663, 6: 0x2660, 7: 0x2022, 8: 0x25D8,
    9: 0x25CB, 10: 0x25D9, 11: 0x2642, 12: 0x2640, 13: 0x266A, 14: 0x266B, 15: 0x263C,
    16: 0x25BA, 17: 0x25C4, 18: 0x2195, 19: 0x203C, 20: 0x00B6, 21: 0x00A7, 22: 0x25AC,
    23: 0x21A8, 24: 0x2191, 25: 0x2193, 26: 0x2192, 27: 0x2190, 28: 0x221F, 29: 0x2194,
    30: 0x25B2, 31: 0x25BC, 127: 0x2302,
}

# Terminus draws the pointers under their newer names only.
SUBSTITUTES = {0x25BA: 0x25B6, 0x25C4: 0x25C0}

# Codes that are blank in code page 437: NUL, space and the no-break space.
BLANK_CODES = (0, 32, 255)


class PsfFont:
    """One PSF2 console font: glyph bitmaps and the code points each glyph stands for."""

    def __init__(self, path):
        data = gzip.open(path).read() if path.endswith('.gz') else open(path, 'rb').read()
        if data[:4] != PSF2_MAGIC:
            raise ValueError('%s: not a PSF2 font' % path)
        (_, header_size, flags, count, glyph_bytes, height, width) = struct.unpack(
            '<7I', data[4:32])
        self.path = path
        self.width = width
        self.height = height
        self.glyphs = [data[header_size + i * glyph_bytes:header_size + (i + 1) * glyph_bytes]
                       for i in range(count)]
        self.by_codepoint = {}
        if flags & PSF2_HAS_UNICODE_TABLE:
            self._read_unicode_table(data[header_size + count * glyph_bytes:], count)

    def _read_unicode_table(self, table, count):
        # Per glyph: UTF-8 code points, then optional 0xFE-led sequences, ended by 0xFF.
        entries = table.split(b'\xff')[:count]
        for index, entry in enumerate(entries):
            singles = entry.split(b'\xfe')[0].decode('utf-8')
            for ch in singles:
                self.by_codepoint.setdefault(ord(ch), index)

    def pixels(self, codepoint):
        """Rows of 0/1 pixels for the code point, or None when the font lacks it."""
        index = self.by_codepoint.get(codepoint)
        if index is None:
            return None
        glyph = self.glyphs[index]
        row_bytes = (self.width + 7) // 8
        rows = []
        for y in range(self.height):
            bits = int.from_bytes(glyph[y * row_bytes:(y + 1) * row_bytes], 'big')
            shift = row_bytes * 8 - 1
            rows.append([(bits >> (shift - x)) & 1 for x in range(self.width)])
        return rows


def cp437_codepoint(code):
    if code in CONTROL_PICTURES:
        return CONTROL_PICTURES[code]
    return ord(bytes([code]).decode('cp437'))


def load_family(font_dir, size, weight):
    family = ('TerminusBold' if weight == 'bold' else 'Terminus') + size
    paths = sorted(glob.glob(os.path.join(font_dir, '*-%s.psf.gz' % family)))
    if not paths:
        sys.exit('make_font: no %s fonts in %s (install console-setup-linux)'
                 % (family, font_dir))
    try:
        fonts = [PsfFont(p) for p in paths]
    except ValueError as error:
        sys.exit('make_font: %s' % error)
    if len({(f.width, f.height) for f in fonts}) != 1:
        sys.exit('make_font: the %s fonts differ in glyph size' % family)
    # The smaller character sets stand in arrows for the triangles; ask the fullest set first.
    fonts.sort(key=lambda f: (-coverage(f), f.path))
    return fonts


def coverage(font):
    return sum(1 for code in range(256) if cp437_codepoint(code) in font.by_codepoint)


def find_glyph(fonts, codepoint):
    for candidate in (codepoint, SUBSTITUTES.get(codepoint)):
        if candidate is None:
            continue
        for font in fonts:
            rows = font.pixels(candidate)
            if rows is not None:
                return rows
    return None


def render_sheet(fonts):
    gw, gh = fonts[0].width, fonts[0].height
    sheet = [bytearray(16 * gw) for _ in range(16 * gh)]
    missing = []
    for code in range(256):
        if code in BLANK_CODES:
            continue
        rows = find_glyph(fonts, cp437_codepoint(code))
        if rows is None:
            missing.append(code)
            continue
        left, top = (code // 16) * gw, (code % 16) * gh
        for y, row in enumerate(rows):
            for x, bit in enumerate(row):
                if bit:
                    sheet[top + y][left + x] = 255
    if missing:
        sys.exit('make_font: no glyph for code page 437 codes %s' % missing)
    return sheet


def png_chunk(kind, body):
    return (struct.pack('>I', len(body)) + kind + body
            + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))


def encode_png(rows):
    width, height = len(rows[0]), len(rows)
    header = struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0)  # 8-bit greyscale
    raw = b''.join(b'\x00' + bytes(row) for row in rows)  # filter type 0 on every row
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', header)
            + png_chunk(b'IDAT', zlib.compress(raw, 9)) + png_chunk(b'IEND', b''))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--size', default='24x12', help='height x width, as in the file names')
    parser.add_argument('--weight', choices=('bold', 'regular'), default='bold',
                        help='bold reads better on a dark game screen')
    parser.add_argument('--fonts', default='/usr/share/consolefonts')
    parser.add_argument('--output', default=os.path.join(root, 'terminal.png'))
    args = parser.parse_args()

    fonts = load_family(args.fonts, args.size, args.weight)
    png = encode_png(render_sheet(fonts))
    with open(args.output, 'wb') as out:
        out.write(png)
    print('make_font: wrote %s (%d x %d glyphs of %d x %d)'
          % (args.output, 16, 16, fonts[0].width, fonts[0].height))


if __name__ == '__main__':
    main()
