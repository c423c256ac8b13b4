#!/usr/bin/env python3
"""Command line of the picture generators, used by the build.

  render.py list                     one line per picture: name|width|height|module|other modules it imports
  render.py png NAME SVG PNG RSVG    writes the picture's SVG, then rasterises it with rsvg-convert
  render.py manifest TXT JSON [KIT]  the list of picture resources and their pixel sizes, with the
                                     hand-drawn SVGs of KIT as kit/<name>
"""

import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cards  # noqa: E402
import icons  # noqa: E402
import people  # noqa: E402
import things  # noqa: E402
import tiles  # noqa: E402

MODULES = {"cards": (cards, []), "people": (people, []), "things": (things, []), "tiles": (tiles, ["things"]),
           "icons": (icons, [])}


def catalogue():
    seen = {}
    for module_name, (module, imports) in MODULES.items():
        for name, width, height, draw in module.items():
            if name in seen:
                raise SystemExit(f"picture {name} is made twice ({seen[name][3]} and {module_name})")
            seen[name] = (width, height, draw, module_name, imports)
    return seen


def kit_sizes(folder):
    """The kit's SVGs are rasterised at their own width and height."""
    sizes = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".svg"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                head = re.search(r"<svg\b[^>]*>", f.read())
            w, h = (re.search(rf'\b{k}="(\d+)"', head.group(0)) if head else None for k in ("width", "height"))
            if not w or not h:
                raise SystemExit(f"{name}: the <svg> element needs a whole width and height")
            sizes[f"kit/{name[:-4]}"] = (int(w.group(1)), int(h.group(1)))
    return sizes


def main(argv):
    items = catalogue()
    if argv[1] == "list":
        for name, (w, h, _, module, imports) in sorted(items.items()):
            print(f"{name}|{w}|{h}|{module}|{','.join(imports)}")
    elif argv[1] == "png":
        name, svg_path, png_path, rsvg = argv[2:6]
        w, h, draw, _, _ = items[name]
        for path in (svg_path, png_path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(draw())
        subprocess.run([rsvg, "-w", str(w), "-h", str(h), "-o", png_path, svg_path], check=True)
    elif argv[1] == "manifest":
        txt, js = argv[2:4]
        os.makedirs(os.path.dirname(txt), exist_ok=True)
        sizes = {n: (w, h) for n, (w, h, *_rest) in items.items()}
        if len(argv) > 4:
            sizes.update(kit_sizes(argv[4]))
        rows = [(f"images/{n}.png", w, h) for n, (w, h) in sorted(sizes.items())]
        with open(txt, "w", encoding="utf-8") as f:
            f.write("# picture resource, width, height (pixels)\n")
            f.writelines(f"{p} {w} {h}\n" for p, w, h in rows)
        with open(js, "w", encoding="utf-8") as f:
            json.dump({p: {"width": w, "height": h} for p, w, h in rows}, f, indent=1)
            f.write("\n")
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
