#!/usr/bin/env python3
"""Contact sheets of solved level pictures, one sheet per pack folder.

    contact_sheet.py OUTPUT_DIR PACK_FOLDER...

Each picture (NN_<what>.txt, the level tool's text form) is drawn as its
solved board: ink squares on paper, every cell the same size whatever the
board, so that sheets show the pictures at the size a player meets them
relative to each other. Each tile is labelled with its file and name, and is
at least as wide as the widest label of its sheet, so that labels never run
into each other (a sheet of 5 x 5 boards gets tiles wider than its boards).
Needs ImageMagick's montage and convert.
"""
import os
import subprocess
import sys
import tempfile

CELL = 12
POINTSIZE = 14  # of the labels; montage and the measuring use the same
INK = (0x2E, 0x3B, 0x55)
PAPER = (0xF7, 0xF3, 0xEA)
LINE = (0xE2, 0xDA, 0xCB)
WHITE = (0xFF, 0xFF, 0xFF)


def read_picture(path):
    name = os.path.basename(path)
    rows = []
    with open(path, encoding="utf-8") as text:
        for line in text:
            line = line.rstrip()
            if line.startswith(";"):
                continue
            if ":" in line and not rows:
                key, value = line.split(":", 1)
                if key.strip() == "name":
                    name = value.strip()
                continue
            if not line:
                if rows:
                    break
                continue
            rows.append(line)
    return name, rows


def write_ppm(rows, path, columns, lines):
    """Writes the board centred on a white field of columns x lines cells."""
    left = (columns - len(rows[0])) // 2
    top = (lines - len(rows)) // 2
    rows = ["_" * columns] * top + ["_" * left + row + "_" * (columns - left - len(row)) for row in rows]
    rows += ["_" * columns] * (lines - len(rows))
    width = columns * CELL
    height = lines * CELL
    pixels = bytearray()
    for row in rows:
        line = bytearray()
        for char in row:
            for x in range(CELL):
                edge = x == CELL - 1
                if char == "_":
                    line += bytes(WHITE)
                else:
                    line += bytes(INK if char == "#" and not edge else (PAPER if not edge else LINE))
        for y in range(CELL):
            if y < CELL - 1:
                pixels += line
            else:
                pixels += b"".join(bytes(WHITE if char == "_" else LINE) * CELL for char in row)
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (width, height))
        out.write(pixels)


def label_width(text):
    """The width in pixels ImageMagick gives the label, in montage's font."""
    measured = subprocess.run(
        ["convert", "-pointsize", str(POINTSIZE), "label:" + text, "-format", "%w", "info:"],
        check=True, capture_output=True, text=True)
    return int(measured.stdout)


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for folder in argv[2:]:
        pack = os.path.basename(os.path.normpath(folder))
        files = sorted(f for f in os.listdir(folder) if f.endswith(".txt"))
        with tempfile.TemporaryDirectory() as work:
            args = ["montage"]
            pictures = [(file,) + read_picture(os.path.join(folder, file)) for file in files]
            labels = ["%s %s (%dx%d)" % (file[:2], name, len(rows[0]), len(rows)) for file, name, rows in pictures]
            # The tile is as wide as the widest board or the widest label,
            # in whole cells.
            widest_label = max(label_width(label) for label in labels)
            columns = max(max(len(rows[0]) for _, _, rows in pictures), -(-widest_label // CELL))
            lines = max(len(rows) for _, _, rows in pictures)
            for (file, name, rows), label in zip(pictures, labels):
                image = os.path.join(work, file + ".ppm")
                write_ppm(rows, image, columns, lines)
                args += ["-label", label, image]
            sheet = os.path.join(out_dir, pack + ".png")
            args += ["-tile", "4x", "-geometry", "+12+12", "-pointsize", str(POINTSIZE), "-background", "white",
                     sheet]
            subprocess.run(args, check=True)
            print(sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
