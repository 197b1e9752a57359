#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a small seed corpus for fuzz_cjf_reader: usage make_seeds.py DIR"""
import os
import struct
import sys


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

if __name__ == '__main__':
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)
