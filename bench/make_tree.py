#!/usr/bin/env python3
"""Builds the benchmark tree of the search engine: a fixed, reproducible mix of ordinary and junk
names in many folders, with hidden folders and files and a few deep chains.

usage: make_tree.py ROOT [--folders N] [--files N] [--seed S]
"""
import argparse
import os
import random

ORDINARY_STEMS = ["report", "photo", "IMG_", "notes", "index", "main", "data", "Setup", "readme",
                  "Makefile", "config", "summary", "draft", "invoice", "track", "module", "test"]
ORDINARY_EXTS = [".txt", ".doc", ".jpg", ".png", ".c", ".h", ".cpp", ".py", ".json", ".xml",
                 ".html", ".pdf", ".mp3", ".odt", ".csv", ".md", "", ".so", ".o", ".tar.gz"]
# Names that the junk masks of Full clear pick up (some of them in upper case, as found on disk).
JUNK_PATTERNS = ["{s}.tmp", "{s}.TMP", "{s}.temp", "{s}.log", "{s}.LOG", "{s}.log1", "{s}.logs",
                 "~{s}.doc", "~{s}", "{s}.bak", "{s}.old", "{s}.~mp", "{s}._mp", "{s}.dmp",
                 "{s}log.txt", "log{s}.txt", "{s}.chk", "{s}.err", "Thumbs.db", "{s}.$$$",
                 "{s}.gid", "{s}.diz", "{s}.~1~", "{s}.ab$", "{s}.x$y", "chklist.ms",
                 "{s}.---", "{s}.___", "{s}.prv", "{s}.wbk", "{s}.^", "{s}.db$", "mscreate.dir"]
FOLDER_WORDS = ["src", "lib", "docs", "Music", "Pictures", "build", "cache", "old", "tmp", "logs",
                "Projects", "backup", "a", "b", "share", "data", "Temp", "bin", "include", "x"]
HIDDEN_FOLDERS = [".cache", ".git", ".config", ".local", ".thumbnails"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--folders", type=int, default=30000)
    parser.add_argument("--files", type=int, default=300000)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rnd = random.Random(args.seed)

    root = os.path.abspath(args.root)
    os.makedirs(root, exist_ok=True)
    folders = [root]
    # Breadth-first growth with a random parent drawn from the newest folders gives a tree that
    # is both wide and several levels deep; every 40th folder is hidden.
    while len(folders) < args.folders:
        parent = folders[rnd.randrange(max(0, len(folders) - 2000), len(folders))]
        if len(folders) % 40 == 0:
            name = rnd.choice(HIDDEN_FOLDERS) + str(len(folders))
        else:
            name = rnd.choice(FOLDER_WORDS) + str(len(folders))
        path = os.path.join(parent, name)
        os.mkdir(path)
        folders.append(path)
    # Two deep chains, so the walk has some depth whatever the draw gave.
    for chain in range(2):
        path = folders[rnd.randrange(len(folders))]
        for level in range(60):
            path = os.path.join(path, "deep%d_%d" % (chain, level))
            os.mkdir(path)
            folders.append(path)

    for i in range(args.files):
        folder = folders[rnd.randrange(len(folders))]
        stem = rnd.choice(ORDINARY_STEMS) + str(i)
        draw = rnd.random()
        if draw < 0.12:
            name = rnd.choice(JUNK_PATTERNS).format(s=stem)
        elif draw < 0.14:
            name = "." + stem + rnd.choice(ORDINARY_EXTS + [".tmp", ".log"])
        else:
            name = stem + rnd.choice(ORDINARY_EXTS)
        path = os.path.join(folder, name)
        if os.path.exists(path):
            name = str(i) + "_" + name
            path = os.path.join(folder, name)
        with open(path, "wb") as out:
            if i % 7 == 0:
                out.write(b"x" * (i % 3000))
    print("%d folders, %d files below %s" % (len(folders), args.files, root))


if __name__ == "__main__":
    main()
