#!/usr/bin/env python3
"""Makes a home-like tree for the scan, cache and live benchmarks.

usage: make-tree.py TARGET [ENTRIES] [FOLDERS]

Creates ENTRIES (default 1,000,000) files and folders below TARGET, about FOLDERS (default 45,000)
of them folders, each folder holding 5 to 40 children, with mixed names and extensions (some
hidden, some non-ASCII). The same arguments always give the same tree. Files are sparse: they
have sizes but take no disk space.
"""
import os
import random
import sys

FILE_STEMS = ["IMG_", "DSC", "report", "notes", "invoice", "Screenshot ", "main", "index", "README",
              "draft", "Meeting Notes ", "backup", "song", "clip", "résumé", "Café ", "データ", "Übung",
              "test_", "config", "photo", "scan", "slides", "budget", "TODO"]
EXTENSIONS = ["jpg", "JPG", "png", "heic", "pdf", "docx", "xlsx", "txt", "md", "py", "cpp", "h", "js",
              "json", "swift", "mp3", "m4a", "mp4", "mov", "zip", "tar.gz", "csv", "log", "html",
              "svg", "rs", "go", "", "bin", "dat"]
FOLDER_STEMS = ["Documents", "Pictures", "Music", "Projects", "src", "assets", "Photos ", "Archive",
                "build", "docs", "Vacanze ", "Clients", "lib", "tests", "Downloads", "Work", "misc",
                ".config", ".cache-data", "Éléments", "2021", "Design"]


def file_name(rng, i):
    stem = rng.choice(FILE_STEMS)
    ext = rng.choice(EXTENSIONS)
    name = f"{stem}{i}" + (f".{ext}" if ext else "")
    return "." + name if rng.random() < 0.02 else name


def folder_name(rng, i):
    return f"{rng.choice(FOLDER_STEMS)}{i}"


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    target = sys.argv[1]
    entries_goal = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    folders_goal = int(sys.argv[3]) if len(sys.argv) > 3 else 45_000
    rng = random.Random(42)
    os.makedirs(target, exist_ok=True)

    # The folder tree first: each folder hangs below a random earlier one that is not too deep
    # and not too full, which gives the shallow, bushy shape of a real home folder.
    paths, depths, subfolders = [target], [0], [0]
    open_parents = [0]
    while len(paths) <= folders_goal:
        slot = rng.randrange(len(open_parents))
        parent = open_parents[slot]
        if depths[parent] >= 9 or subfolders[parent] >= 8:
            open_parents[slot] = open_parents[-1]
            open_parents.pop()
            continue
        subfolders[parent] += 1
        paths.append(os.path.join(paths[parent], folder_name(rng, len(paths))))
        depths.append(depths[parent] + 1)
        subfolders.append(0)
        open_parents.append(len(paths) - 1)
    for path in paths[1:]:
        os.mkdir(path)

    # Then the files: each folder holds 5 to 40 children in all.
    entries = len(paths) - 1
    serial = 0
    for index, folder in enumerate(paths):
        files = max(rng.randint(5, 40) - subfolders[index], 0)
        for _ in range(min(files, entries_goal - entries)):
            serial += 1
            fd = os.open(os.path.join(folder, file_name(rng, serial)), os.O_CREAT | os.O_WRONLY, 0o644)
            os.ftruncate(fd, int(rng.lognormvariate(9, 2.5)))  # sparse: a size, but no disk space
            os.close(fd)
            entries += 1
    folders = len(paths) - 1
    print(f"{entries} entries, {folders} folders below {target}")


if __name__ == "__main__":
    main()
