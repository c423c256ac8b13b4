"""Tile pictures of the card-game variants and the side games: each hints at its rule."""

from svg import PALETTE, SUIT_COLOUR, document, linear, shadow, suit_centered, star_path, FONT, TITLE_FONT
from things import mini_card, fan

P = PALETTE
W, H = 320, 240


def arrow(d, colour=None, width=8):
    c = colour or P["amber"]
    return (f'<path d="{d}" stroke="{c}" stroke-width="{width}" fill="none" stroke-linecap="round" marker-end="url(#ah)"/>')


def badge(text, x=262, y=196):
    return (f'<circle cx="{x}" cy="{y}" r="30" fill="{P["amber"]}" stroke="{P["walnut_dark"]}" stroke-width="3"/>'
            f'<text x="{x}" y="{y + 10}" {FONT} font-size="{28 if len(text) < 3 else 22}" text-anchor="middle" fill="{P["walnut_dark"]}">{text}</text>')


def deck(x, y, w=64, n=5):
    return "".join(mini_card(x + i * 2, y - i * 3, w, "", 1, back=True) for i in range(n))


def cross(x, y, r=26):
    return (f'<path d="M{x - r} {y - r} L{x + r} {y + r} M{x + r} {y - r} L{x - r} {y + r}" stroke="{P["red"]}" '
            f'stroke-width="10" stroke-linecap="round"/>')


def scene(name):
    m = mini_card
    if name == "perevodnoy":
        return m(60, 60, 70, "9", 1, -8) + m(150, 70, 70, "9", 3, 8) + arrow("M96 190 Q160 236 236 180")
    if name == "obychniy":
        return m(80, 50, 80, "7", 2, -6) + m(140, 80, 80, "J", 2, 14) + suit_centered(4, 270, 50, 40, P["cream"])
    if name == "52":
        return fan(150, 90, 64, [("2", 1), ("5", 3), ("9", 2), ("Q", 4), ("A", 1)]) + badge("52")
    if name == "104":
        return deck(70, 110, 70, 6) + deck(160, 110, 70, 6) + badge("104")
    if name == "bolshoi":
        return fan(150, 90, 58, [("6", 1), ("6", 1), ("8", 3), ("8", 3), ("K", 2), ("K", 2), ("A", 4)]) + badge("72")
    if name == "dvorovy":
        return fan(150, 88, 66, [("J", 1), ("Q", 3), ("K", 2), ("A", 4)]) + badge("16")
    if name == "jokerny":
        return m(60, 60, 80, "8", 4, -10) + (
            f'<g transform="translate(150 50) rotate(10)" filter="url(#msh)"><rect width="80" height="112" rx="8" fill="{P["cream"]}" stroke="#B39B78"/>'
            f'<path d="M14 70 L24 24 L40 56 L56 24 L66 70Z" fill="{P["red"]}"/><circle cx="24" cy="22" r="6" fill="{P["amber"]}"/>'
            f'<circle cx="56" cy="22" r="6" fill="{P["amber"]}"/><path d="{star_path(40, 92, 12, 5)}" fill="{P["amber_deep"]}"/></g>')
    if name == "navalny":
        return (m(110, 70, 70, "6", 1, -4) + m(40, 30, 60, "K", 3, -20) + m(200, 30, 60, "2", 2, 20) + m(40, 130, 60, "9", 4, 14)
                + m(210, 130, 60, "J", 1, -14) + f'<text x="160" y="60" {FONT} font-size="52" text-anchor="middle" fill="{P["amber"]}">+</text>')
    if name == "starshiy":
        return (deck(40, 120, 64) + m(140, 30, 60, "A", 4, -6) + m(180, 60, 60, "K", 2, 0) + m(220, 90, 60, "Q", 3, 6)
                + arrow("M70 40 L70 90"))
    if name == "otkrytiy":
        return deck(90, 120, 80, 6) + m(120, 30, 80, "10", 2, 12) + arrow("M60 170 Q40 100 100 60", width=6)
    if name == "kozyrny":
        return (m(40, 60, 70, "5", 1, -10) + m(130, 60, 70, "8", 3, 0) + m(220, 60, 70, "J", 2, 10)
                + cross(75, 108, 20) + cross(255, 112, 20) + suit_centered(4, 165, 30, 36, P["amber"]))
    if name == "vozvratny":
        return m(150, 80, 70, "7", 1, 8) + deck(40, 120, 70) + arrow("M190 70 Q150 10 80 70")
    if name == "bezkolody":
        return deck(40, 110, 70) + cross(78, 130, 40) + fan(220, 90, 56, [("7", 1), ("Q", 4), ("A", 2)])
    if name == "upryamy":
        return (m(50, 70, 70, "10", 3, -10) + m(90, 80, 70, "10", 2, 6) + arrow("M150 170 Q220 200 250 120")
                + f'<path d="M240 30 L266 56 L196 126 L186 116Z" fill="#C9CED3" stroke="#7F868C" stroke-width="2"/>')
    if name == "razdacha":
        return (deck(130, 110, 60) + m(20, 30, 50, "", 1, -30, True) + m(250, 30, 50, "", 1, 30, True)
                + m(20, 150, 50, "", 1, 30, True) + m(250, 150, 50, "", 1, -30, True) + badge("∞", 160, 210))
    if name == "golodny":
        return (f'<rect x="50" y="60" width="84" height="118" rx="10" fill="none" stroke="{P["cream"]}" stroke-width="4" stroke-dasharray="10 8"/>'
                + deck(200, 110, 70) + arrow("M190 110 L150 110"))
    if name == "pikovy":
        return (m(110, 40, 100, "Q", 4, 0) + f'<path d="M130 26 L140 4 L152 20 L160 0 L168 20 L180 4 L190 26Z" fill="{P["amber"]}"/>'
                + suit_centered(4, 56, 170, 40, P["cream"]) + cross(56, 170, 24))
    if name == "nudny":
        return (deck(70, 110, 70) + arrow("M180 60 Q250 100 170 170") + arrow("M80 60 Q120 20 170 40", width=6)
                + f'<path d="M240 150 L290 150 Q288 186 265 194 Q242 186 240 150Z" fill="{P["amber"]}"/>'
                  f'<rect x="258" y="192" width="14" height="14" fill="{P["amber"]}"/>')
    if name == "potainoi":
        return (m(80, 80, 76, "", 1, 90, True) + m(150, 40, 76, "", 1, 0, True)
                + f'<text x="188" y="118" {TITLE_FONT} font-size="72" text-anchor="middle" fill="{P["amber"]}" stroke="{P["walnut_dark"]}" stroke-width="3">?</text>')
    if name == "smenny":
        return ("".join(suit_centered(s, 160 + dx, 120 + dy, 50, SUIT_COLOUR[s] if s < 3 else P["cream"])
                        for s, dx, dy in ((1, 0, -62), (2, 70, 0), (3, 0, 62), (4, -70, 0)))
                + arrow("M200 60 Q240 80 240 100", width=6) + arrow("M120 180 Q80 160 80 140", width=6))
    if name == "sol-klondike":
        out = ""
        for c in range(7):
            for r in range(c + 1):
                out += m(22 + c * 40, 30 + r * 12, 36, "", 1, 0, back=r < c)
        return out
    if name == "sol-spider":
        legs = "".join(f'<path d="M160 120 Q{160 + sx * 50} {60 + i * 30} {160 + sx * 90} {80 + i * 36}" stroke="{P["black"]}" stroke-width="8" fill="none" stroke-linecap="round"/>'
                       for i in range(4) for sx in (-1, 1))
        return (m(30, 30, 50, "K", 4, -8) + m(240, 30, 50, "A", 4, 8) + legs
                + f'<ellipse cx="160" cy="124" rx="34" ry="40" fill="{P["black"]}"/><circle cx="160" cy="84" r="20" fill="{P["black"]}"/>'
                  f'<circle cx="152" cy="80" r="4" fill="{P["amber"]}"/><circle cx="168" cy="80" r="4" fill="{P["amber"]}"/>'
                + suit_centered(4, 160, 130, 30, P["red"]))
    if name == "oth-2048":
        cols = {2: "#EFE3CC", 4: "#EBD6B0", 8: "#FFB347", 16: "#FF9900", 2048: "#FFC000"}
        out = f'<rect x="70" y="20" width="180" height="180" rx="14" fill="{P["panel"]}"/>'
        vals = [2, 4, 0, 2, 0, 8, 16, 0, 4, 0, 2048, 0, 2, 0, 0, 4]
        for i, v in enumerate(vals):
            x, y = 80 + (i % 4) * 42, 30 + (i // 4) * 42
            if v == 2048:
                continue
            out += f'<rect x="{x}" y="{y}" width="36" height="36" rx="6" fill="{cols.get(v, "#5A4634")}"/>'
            if v:
                out += f'<text x="{x + 18}" y="{y + 26}" {FONT} font-size="20" text-anchor="middle" fill="{P["walnut_dark"]}">{v}</text>'
        out += (f'<rect x="152" y="104" width="106" height="80" rx="10" fill="{P["amber"]}" stroke="{P["walnut_dark"]}" stroke-width="3" filter="url(#msh)"/>'
                f'<text x="205" y="156" {FONT} font-size="36" text-anchor="middle" fill="{P["walnut_dark"]}">2048</text>')
        return out
    if name == "oth-blocks":
        out = f'<rect x="40" y="20" width="180" height="180" rx="10" fill="{P["panel"]}"/>'
        filled = {(0, 8), (1, 8), (2, 8), (3, 8), (5, 8), (6, 8), (7, 8), (8, 8), (0, 7), (1, 7), (6, 7), (7, 7), (8, 6), (8, 7), (2, 6)}
        for x in range(9):
            for y in range(9):
                c = P["amber"] if (x, y) in filled else "#5A4634"
                out += f'<rect x="{46 + x * 19.2:.1f}" y="{26 + y * 19.2:.1f}" width="17" height="17" rx="3" fill="{c}"/>'
        for (x, y) in ((0, 0), (1, 0), (0, 1)):
            out += f'<rect x="{240 + x * 26}" y="{60 + y * 26}" width="24" height="24" rx="4" fill="{P["crystal"]}" filter="url(#msh)"/>'
        out += arrow("M250 140 Q240 190 160 186", width=6)
        return out
    raise KeyError(name)


VARIANTS = ["perevodnoy", "obychniy", "52", "104", "bolshoi", "dvorovy", "jokerny", "navalny", "starshiy", "otkrytiy",
            "kozyrny", "vozvratny", "bezkolody", "upryamy", "razdacha", "golodny", "pikovy", "nudny", "potainoi", "smenny"]
SIDE = ["sol-klondike", "sol-spider", "oth-2048", "oth-blocks"]


def tile(name):
    defs = (linear("tg", P["felt"], P["felt_dark"]) + shadow("msh", 2, 3, 2.5, 0.4)
            + f'<marker id="ah" viewBox="0 0 10 10" refX="5" refY="5" markerWidth="3" markerHeight="3" orient="auto">'
              f'<path d="M0 0 L10 5 L0 10Z" fill="{P["amber"]}"/></marker>'
            + f'<clipPath id="tc"><rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="24"/></clipPath>')
    body = (f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="24" fill="url(#tg)"/>'
            f'<g clip-path="url(#tc)">{scene(name)}</g>'
            f'<rect x="4" y="4" width="{W - 8}" height="{H - 8}" rx="24" fill="none" stroke="{P["rim"]}" stroke-width="4"/>')
    return document(W, H, body, defs)


def items():
    return [(f"game-types/type-{n}", W, H, lambda n=n: tile(n)) for n in VARIANTS + SIDE]
