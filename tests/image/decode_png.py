#!/usr/bin/env python3
"""Decodes an 8-bit RGB PNG with zlib alone and prints its size and white pixels.

Output: "WIDTH HEIGHT", then one "X Y" line per white (255, 255, 255) pixel in row order.
Exit status 1 when the file is not a plain 8-bit RGB PNG or a pixel is neither white nor black.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data):
    pos = len(SIGNATURE)
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc, = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in " + kind.decode("latin-1"))
        yield kind, body
        pos += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        if kind > 4:
            raise ValueError("unknown filter %d in row %d" % (kind, len(rows)))
        pos += 1 + stride
        if kind == 2:  # Up needs no earlier byte of the row, so it goes in one pass
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prev))
        elif kind != 0:  # filter 0 stores the bytes as they are
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                if kind == 1:
                    predictor = left
                elif kind == 3:
                    predictor = (left + prev[i]) // 2
                else:
                    predictor = paeth(left, prev[i], prev[i - bpp] if i >= bpp else 0)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append(line)
        prev = line
    return rows


def main(path):
    data = open(path, "rb").read()
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG")
    header, idat = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 2, 0):
        raise ValueError("not 8-bit RGB without interlace")
    rows = unfilter(zlib.decompress(idat), width, height, 3)
    print(width, height)
    for y, line in enumerate(rows):
        for x in range(width):
            pixel = bytes(line[3 * x:3 * x + 3])
            if pixel == b"\xff\xff\xff":
                print(x, y)
            elif pixel != b"\x00\x00\x00":
                raise ValueError("pixel %d,%d is neither white nor black" % (x, y))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except (OSError, ValueError, TypeError, zlib.error, struct.error) as problem:
        print(problem, file=sys.stderr)
        sys.exit(1)
