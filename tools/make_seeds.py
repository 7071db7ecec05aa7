#!/usr/bin/env python3
"""Writes the cave seed files into assets/MapsSeed/: one whole number 0..99 per line.

Deterministic: file N is drawn from its own 32-bit xorshift stream seeded with N, so running the
script again rewrites the same files byte for byte.

    tools/make_seeds.py [--out DIR] [--count N] [--values K]
"""
import argparse
import os

VALUES_PER_FILE = 8000  # as many as a generator holds


def stream(seed):
    state = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1
    while True:
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        yield state


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "MapsSeed"))
    parser.add_argument("--count", type=int, default=8)
    parser.add_argument("--values", type=int, default=VALUES_PER_FILE)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for n in range(args.count):
        draws = stream(n)
        lines = [str(next(draws) % 100) for _ in range(args.values)]
        path = os.path.join(args.out, "seed%d.txt" % n)
        with open(path, "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        print(path)


if __name__ == "__main__":
    main()
