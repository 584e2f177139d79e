#!/usr/bin/env python3
"""Builds the benchmark tree of the duplicate finder: FILES files of mixed sizes (most small, a
few large) in FOLDERS folders, 10 % of them copies of other files, some files with the size of
another but other bytes (differing at the start, in the middle or at the end), hard links and
empty files among them. Reproducible for one seed.

usage: make_dup_tree.py ROOT [--folders N] [--files N] [--seed S]
"""
import argparse
import os
import random


def size_of(rnd):
    roll = rnd.random()
    if roll < 0.85:
        return rnd.randint(1, 8 * 1024)
    if roll < 0.99:
        return rnd.randint(8 * 1024, 64 * 1024)
    return rnd.randint(64 * 1024, 1024 * 1024)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--folders", type=int, default=10000)
    parser.add_argument("--files", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rnd = random.Random(args.seed)

    root = os.path.abspath(args.root)
    folders = [root]
    os.makedirs(root, exist_ok=True)
    while len(folders) < args.folders:
        parent = folders[rnd.randrange(max(0, len(folders) - 500), len(folders))]
        folder = os.path.join(parent, "d%d" % len(folders))
        os.mkdir(folder)
        folders.append(folder)

    made = []  # (path, size) of files with content of their own
    for i in range(args.files):
        path = os.path.join(folders[rnd.randrange(len(folders))], "f%d" % i)
        roll = rnd.random()
        if roll < 0.10 and made:  # a copy of an earlier file
            source, size = made[rnd.randrange(len(made))]
            with open(source, "rb") as src, open(path, "wb") as dst:
                dst.write(src.read())
        elif roll < 0.11 and made:  # a hard link of an earlier file
            os.link(made[rnd.randrange(len(made))][0], path)
        elif roll < 0.12:  # an empty file
            open(path, "wb").close()
        elif roll < 0.14 and made:  # the size of another, one byte apart
            source, size = made[rnd.randrange(len(made))]
            with open(source, "rb") as src:
                data = bytearray(src.read())
            at = rnd.choice([0, len(data) // 2, len(data) - 1])
            data[at] ^= 0x5A
            with open(path, "wb") as dst:
                dst.write(data)
        else:
            size = size_of(rnd)
            with open(path, "wb") as dst:
                dst.write(rnd.randbytes(size))
            made.append((path, size))


if __name__ == "__main__":
    main()
