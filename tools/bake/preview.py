#!/usr/bin/env python3
"""Draws a baked cave template as a PNG: rock dark, open cave light, baked points as red dots.

    python3 tools/bake/preview.py assets/caves/V_1.json /tmp/V_1.png [--scale 3]
"""
import json
import struct
import sys
import zlib


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 1
    scale = int(sys.argv[sys.argv.index("--scale") + 1]) if "--scale" in sys.argv else 3
    t = json.load(open(sys.argv[1]))
    w, h, cell = t["width"], t["height"], t["cellSize"]
    cols = t["columns"]
    W, H = w * scale, h * scale
    img = [[0] * (W * 3) for _ in range(H)]
    for x in range(w):
        for y in range(h):
            rgb = (90, 30, 20) if cols[x][y] == "1" else (235, 215, 190)
            for dy in range(scale):
                row = img[H - 1 - (y * scale + dy)]
                for dx in range(scale):
                    row[(x * scale + dx) * 3:(x * scale + dx) * 3 + 3] = rgb
    for p in t["points"]:
        px = (p["x"] + w * cell / 2) / cell * scale
        py = (p["y"] + h * cell / 2) / cell * scale
        for dx in range(-1, 2):
            for dy in range(-1, 2):
                X, Y = int(px) + dx, H - 1 - (int(py) + dy)
                if 0 <= X < W and 0 <= Y < H:
                    img[Y][X * 3:X * 3 + 3] = [220, 0, 0]
    write_png(sys.argv[2], W, H, img)
    return 0


if __name__ == "__main__":
    sys.exit(main())
