#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a small seed corpus for a fuzz target: usage make_seeds.py DIR [KIND]

KIND is cjf (fuzz_cjf_reader, the default), png (fuzz_thumbnail_reader) or
jpeg (fuzz_jpeg_markers)."""
import glob
import os
import struct
import sys
import zlib


def header(n, magic=b'CJFF', ver=1.0, delay=10, opts=(1, 1, 1, 1)):
    m = bytes([len(magic)]) + magic
    m += b'\0' * (28 - len(m))
    return m + struct.pack('<fii', ver, n, delay) + bytes(opts)


def entry(name, cap, size):
    n = bytes([len(name)]) + name
    n += b'\0' * (256 - len(n))
    c = bytes([len(cap)]) + cap
    c += b'\0' * (81 - len(c))
    return n + c + b'\0' * 3 + struct.pack('<i', size)


def show(files, **kw):
    d = header(len(files), **kw)
    for name, cap, data in files:
        d += entry(name, cap, len(data))
    for _, _, data in files:
        d += data
    return d


SEEDS = {
    'three': show([(b'beach.jpg', b'Sunset', b'\xff\xd8' + b'a' * 30), (b'dune.jpg', b' ', b'b' * 50),
                   (b'song.mid', b' ', b'MThd' + b'c' * 20)]),
    'empty': show([]),
    'zerofile': show([(b'e.jpg', b'', b'')]),
    'cp1252': show([(b'caf\xe9.jpg', b'Cr\xe8me \x80', b'xyz')]),
    'utf8': show([('Ŝoŭ.jpg'.encode(), 'ĉu?'.encode(), b'q' * 5)]),
    'paths': show([(b'..\\..\\evil.jpg', b'x', b'1'), (b'C:x.mid', b'', b'2'), (b'/abs/', b'', b'3')]),
    'short': show([(b'a.jpg', b'', b'z' * 40)])[:-20],
    'badver': show([(b'a.jpg', b'', b'z')], ver=1.01),
}


# ---- PNG files as the thumbnail cache holds them --------------------------

def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(w, h, chunks=b'', colour=2, alpha=False):
    """A w x h picture (RGB, or RGBA with alpha) with extra chunks after IHDR."""
    depth = 4 if alpha else 3
    colour = 6 if alpha else colour
    rows = b''.join(b'\0' + bytes((x * 7 + y * 3) & 0xff for x in range(w * depth)) for y in range(h))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, colour, 0, 0, 0))
            + chunks + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def text(key, value):
    return chunk(b'tEXt', key + b'\0' + value)


def ztext(key, value):
    return chunk(b'zTXt', key + b'\0\0' + zlib.compress(value))


def itext(key, value, compressed):
    body = zlib.compress(value) if compressed else value
    return chunk(b'iTXt', key + b'\0' + bytes([1 if compressed else 0, 0]) + b'en\0\0' + body)


URI = b'file:///home/someone/Pictures/IMG_0001.jpg'
KEYS = text(b'Thumb::URI', URI) + text(b'Thumb::MTime', b'1700000000') + text(b'Thumb::Size', b'123456')

PNG_SEEDS = {
    'keys': png(32, 21, KEYS),
    'alpha': png(16, 16, KEYS, alpha=True),
    'compressed-uri': png(32, 21, ztext(b'Thumb::URI', URI) + text(b'Thumb::MTime', b'1')),
    'itxt': png(8, 8, itext(b'Thumb::URI', URI, False) + itext(b'Comment', b'x' * 300, True)),
    'profile': png(8, 8, chunk(b'iCCP', b'sRGB\0\0' + zlib.compress(b'\0' * 600))),
    'declared-past-end': png(4, 4)[:33] + struct.pack('>I', 0x5D00002D) + b'tEXtComment\0' + b'x' * 40,
    'compressed-comment': png(4, 4, ztext(b'Comment', b'A' * 200000)),
    'no-keys': png(1, 1),
    'cut': png(32, 21, KEYS)[:-30],
}

# ---- JPEG streams for the marker walk --------------------------------------

def headers(sof, w, h, sampling, scans):
    """SOI, a frame header, a scan header (and two bytes of data) per entry of
    scans, naming that many components, EOI."""
    b = b'\xff\xd8' + bytes([0xff, sof]) + struct.pack('>HBHHB', 8 + 3 * len(sampling), 8, h, w, len(sampling))
    for i, (hs, vs) in enumerate(sampling):
        b += bytes([i + 1, (hs << 4) | vs, 0])
    for n in scans:
        b += b'\xff\xda' + struct.pack('>HB', 6 + 2 * n, n)
        b += b''.join(bytes([i + 1, 0]) for i in range(n)) + b'\x00\x3f\x00\x12\x34'
    return b + b'\xff\xd9'


JPEG_SEEDS = {
    'baseline-headers': headers(0xC0, 4000, 3000, [(2, 2), (1, 1), (1, 1)], [3]),
    'progressive-grey-huge': headers(0xC2, 30000, 30000, [(1, 1)], [1] * 6),
    'progressive-many-scans': headers(0xC2, 10000, 10000, [(1, 1)], [1] * 120),
    'sequential-one-scan-each': headers(0xC1, 800, 600, [(1, 1)] * 3, [1, 1, 1]),
    'arithmetic-progressive': headers(0xCA, 17, 9, [(2, 2), (1, 1), (1, 1)], [3, 1, 1]),
}


def jpeg_seeds():
    seeds = dict(JPEG_SEEDS)
    # The odd files of the tests: baseline, progressive, arithmetic, CMYK,
    # grey, EXIF, cut short.
    here = os.path.dirname(os.path.abspath(__file__))
    for path in sorted(glob.glob(os.path.join(here, '..', 'tests', 'fixtures', 'jpeg', '*.jpg'))):
        with open(path, 'rb') as f:
            seeds['fixture-' + os.path.basename(path)] = f.read()
    return seeds


if __name__ == '__main__':
    out = sys.argv[1]
    kind = sys.argv[2] if len(sys.argv) > 2 else 'cjf'
    seeds = {'cjf': SEEDS, 'png': PNG_SEEDS, 'jpeg': None}[kind]
    if seeds is None:
        seeds = jpeg_seeds()
    os.makedirs(out, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
