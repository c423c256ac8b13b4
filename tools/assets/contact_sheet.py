#!/usr/bin/env python3
"""Tiles every picture of the build into one labelled PNG per folder, to look them over.

  contact_sheet.py ASSET_DIR OUT_DIR RSVG
"""

import base64
import os
import struct
import subprocess
import sys
from collections import defaultdict

CELL, LABEL, COLS = 160, 18, 10


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main(asset_dir, out_dir, rsvg):
    images = os.path.join(asset_dir, "images")
    groups = defaultdict(list)
    for root, _, files in os.walk(images):
        for name in sorted(files):
            if name.endswith(".png"):
                rel = os.path.relpath(os.path.join(root, name), images)
                groups[rel.split("/")[0] if "/" in rel else "top"].append(rel)
    os.makedirs(out_dir, exist_ok=True)
    for group, rels in sorted(groups.items()):
        rows = (len(rels) + COLS - 1) // COLS
        w, h = COLS * CELL, rows * (CELL + LABEL)
        body = [f'<rect width="{w}" height="{h}" fill="#3A2A1E"/>']
        for i, rel in enumerate(sorted(rels)):
            x, y = (i % COLS) * CELL, (i // COLS) * (CELL + LABEL)
            pw, ph = png_size(os.path.join(images, rel))
            k = min((CELL - 12) / pw, (CELL - 12) / ph)
            data = base64.b64encode(open(os.path.join(images, rel), "rb").read()).decode()
            body.append(f'<image x="{x + (CELL - pw * k) / 2:.1f}" y="{y + (CELL - ph * k) / 2:.1f}" width="{pw * k:.1f}" '
                        f'height="{ph * k:.1f}" href="data:image/png;base64,{data}"/>')
            body.append(f'<text x="{x + CELL / 2}" y="{y + CELL + 12}" font-family="PT Sans" font-size="12" fill="#FBF3E2" '
                        f'text-anchor="middle">{rel[:-4]}</text>')
        svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">{"".join(body)}</svg>'
        svg_path = os.path.join(out_dir, f"{group}.svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run([rsvg, "-o", os.path.join(out_dir, f"{group}.png"), svg_path], check=True)
        os.remove(svg_path)
        print(os.path.join(out_dir, f"{group}.png"))


if __name__ == "__main__":
    main(*sys.argv[1:4])
