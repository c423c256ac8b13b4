"""Small helpers shared by the picture generators: the palette, suit shapes, gradients and shadows.

Every picture follows one recipe: flat shapes, one soft gradient and one soft shadow, with the light
coming from the top left. The helpers return SVG text so generators stay plain string building.
"""

PALETTE = {
    "walnut_dark": "#2B1D14",
    "walnut": "#4A3020",
    "walnut_light": "#6B4629",
    "felt_dark": "#17493B",
    "felt": "#22664F",
    "panel": "#3A2A1E",
    "rim": "#C4A787",
    "cream": "#FBF3E2",
    "quiet": "#A38D6C",
    "amber": "#FFC000",
    "amber_deep": "#FF9900",
    "red": "#C62F2F",
    "black": "#1E1B1A",
    "crystal": "#5FD0E6",
    "skin": "#F0C9A0",
}

SUIT_COLOUR = {1: PALETTE["red"], 2: PALETTE["red"], 3: PALETTE["black"], 4: PALETTE["black"]}

# Suit outlines in a 100 x 100 box. 1 diamonds, 2 hearts, 3 clubs, 4 spades.
SUIT_PATH = {
    1: "M50 2 Q66 28 88 50 Q66 72 50 98 Q34 72 12 50 Q34 28 50 2Z",
    2: "M50 94 C22 70 4 52 4 31 C4 15 16 5 30 5 C40 5 46 11 50 20 C54 11 60 5 70 5 C84 5 96 15 96 31 "
       "C96 52 78 70 50 94Z",
    3: "M50 8 A21 21 0 0 1 67.5 41.5 A21 21 0 1 1 55 66 C56 80 60 89 68 96 L32 96 C40 89 44 80 45 66 "
       "A21 21 0 1 1 32.5 41.5 A21 21 0 0 1 50 8Z",
    4: "M50 3 C60 20 94 38 94 60 C94 75 83 83 71 83 C63 83 57 79 54 73 C55 83 59 90 67 96 L33 96 "
       "C41 90 45 83 46 73 C43 79 37 83 29 83 C17 83 6 75 6 60 C6 38 40 20 50 3Z",
}


def lighten(hex_colour, amount):
    """Mixes a colour with white (amount > 0) or black (amount < 0)."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if amount >= 0:
        r, g, b = (round(c + (255 - c) * amount) for c in (r, g, b))
    else:
        r, g, b = (round(c * (1 + amount)) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


def document(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
            f"<defs>{defs}</defs>{body}</svg>\n")


def linear(gid, top, bottom, x1=0, y1=0, x2=0.6, y2=1):
    """A soft gradient lit from the top left."""
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def radial(gid, inner, outer, cx=0.35, cy=0.3, r=0.8):
    return (f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/></radialGradient>')


def shadow(fid, dx=3, dy=4, blur=3, opacity=0.35):
    """A soft shadow falling to the bottom right (the lamp stands at the top left)."""
    return (f'<filter id="{fid}" x="-20%" y="-20%" width="140%" height="140%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dx="{dx}" dy="{dy}" result="o"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def suit(s, x, y, size, fill, rotate=False, extra=""):
    """A suit sign whose box has its top-left corner at (x, y) and the given side."""
    k = size / 100
    t = f"translate({x:.2f} {y:.2f}) scale({k:.4f})"
    if rotate:
        t += " rotate(180 50 50)"
    return f'<path transform="{t}" d="{SUIT_PATH[s]}" fill="{fill}" {extra}/>'


def suit_centered(s, cx, cy, size, fill, rotate=False, extra=""):
    return suit(s, cx - size / 2, cy - size / 2, size, fill, rotate, extra)


def star_path(cx, cy, outer, inner, points=5, turn=-90):
    import math
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + "Z"


FONT = "font-family=\"PT Sans\" font-weight=\"bold\""
TITLE_FONT = "font-family=\"Vollkorn\" font-weight=\"900\""
