#!/usr/bin/env python3
"""Makes the pictures the Windows build's decoder tests read, with the formats' own encoders on
the build machine (the tests run under Wine, where these tools do not): one picture of four
quadrants, red, green and blue opaque and the fourth transparent, as PNG (8 and 16 bits a
channel), lossless and lossy WebP, and 8- and 10-bit HEIC and AVIF.

Usage: make_picture_fixtures.py OUTPUT_FOLDER
"""
import os
import struct
import subprocess
import sys
import zlib

SIDE = 64
QUADRANTS = [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (0, 0, 0, 0)]


def colour_at(x, y):
    return QUADRANTS[(2 if y >= SIDE // 2 else 0) + (1 if x >= SIDE // 2 else 0)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(path, bits, alpha):
    channels = 4 if alpha else 3
    rows = bytearray()
    for y in range(SIDE):
        rows.append(0)
        for x in range(SIDE):
            for value in colour_at(x, y)[:channels]:
                rows += bytes([value]) if bits == 8 else struct.pack(">H", value * 257)
    header = struct.pack(">IIBBBBB", SIDE, SIDE, bits, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    path = lambda name: os.path.join(folder, name)
    png(path("quadrants.png"), 8, True)
    png(path("quadrants16.png"), 16, True)
    png(path("opaque16.png"), 16, False)
    run("cwebp", "-quiet", "-lossless", "-exact", path("quadrants.png"), "-o",
        path("quadrants_lossless.webp"))
    run("cwebp", "-quiet", "-q", "90", path("quadrants.png"), "-o", path("quadrants_lossy.webp"))
    run("heif-enc", "-q", "90", path("quadrants.png"), "-o", path("quadrants.heic"))
    # libaom's AV1 encoder of this system aborts on its default 4:2:0 for such a small picture.
    avif = ["-A", "-p", "chroma=422"]
    run("heif-enc", *avif, "-q", "90", path("quadrants.png"), "-o", path("quadrants.avif"))
    run("heif-enc", "-b", "10", "-q", "90", path("opaque16.png"), "-o", path("opaque_10bit.heic"))
    run("heif-enc", *avif, "-b", "10", "-q", "90", path("opaque16.png"), "-o",
        path("opaque_10bit.avif"))


if __name__ == "__main__":
    main(sys.argv[1])
