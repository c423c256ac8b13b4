"""Card faces, the joker, card backs and the one-sheet face atlas.

A card picture is 256 x 352 pixels: a 240 x 336 card with an 8 pixel margin that holds its shadow.
Faces have big bold corner indices so that a card can be told from the strip that shows in a
fanned hand or in a long solitaire column.
"""

from svg import PALETTE, SUIT_COLOUR, document, linear, shadow, suit, suit_centered, lighten, star_path, FONT

W, H = 256, 352
M = 8
CW, CH = 240, 336
RADIUS = 16
RANKS = ["2", "3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k", "a"]
SHEET_ORDER = ["2", "3", "4", "5", "6", "7", "8", "9", "10", "a", "j", "k", "q"]
INK = {1: PALETTE["red"], 2: PALETTE["red"], 3: PALETTE["black"], 4: PALETTE["black"]}
SKIN = PALETTE["skin"]


def card_defs(p):
    return (linear(f"{p}stock", "#FFFCF4", "#F1E3C6") + shadow(f"{p}sh", 1.5, 2.5, 2.2, 0.45))


def card_body(p):
    return (f'<rect x="{M}" y="{M}" width="{CW}" height="{CH}" rx="{RADIUS}" fill="url(#{p}stock)" '
            f'stroke="#D9C7A5" stroke-width="1.5" filter="url(#{p}sh)"/>')


def corner_index(rank, s):
    """Rank and suit in the top-left corner, the same turned into the bottom-right corner."""
    ink = INK[s]
    label = rank.upper()
    if label == "10":
        text = (f'<text x="{M + 33}" y="{M + 62}" font-family="PT Sans Narrow" font-weight="bold" font-size="64" '
                f'letter-spacing="-3" text-anchor="middle" fill="{ink}">10</text>')
    else:
        text = (f'<text x="{M + 33}" y="{M + 62}" {FONT} font-size="64" text-anchor="middle" '
                f'fill="{ink}">{label}</text>')
    pip = suit_centered(s, M + 33, M + 92, 38, ink)
    group = text + pip
    return group + f'<g transform="rotate(180 {W / 2} {H / 2})">{group}</g>'


COLS = {"L": M + 86, "M": M + 120, "R": M + 154}
LAYOUT = {
    2: [("M", 0), ("M", 1)],
    3: [("M", 0), ("M", .5), ("M", 1)],
    4: [("L", 0), ("R", 0), ("L", 1), ("R", 1)],
    5: [("L", 0), ("R", 0), ("M", .5), ("L", 1), ("R", 1)],
    6: [("L", 0), ("R", 0), ("L", .5), ("R", .5), ("L", 1), ("R", 1)],
    7: [("L", 0), ("R", 0), ("M", .25), ("L", .5), ("R", .5), ("L", 1), ("R", 1)],
    8: [("L", 0), ("R", 0), ("M", .25), ("L", .5), ("R", .5), ("M", .75), ("L", 1), ("R", 1)],
    9: [("L", 0), ("R", 0), ("L", 1 / 3), ("R", 1 / 3), ("M", .5), ("L", 2 / 3), ("R", 2 / 3), ("L", 1), ("R", 1)],
    10: [("L", 0), ("R", 0), ("M", 1 / 6), ("L", 1 / 3), ("R", 1 / 3), ("L", 2 / 3), ("R", 2 / 3), ("M", 5 / 6),
         ("L", 1), ("R", 1)],
}


def pips(n, s):
    ink = INK[s]
    top, bottom = M + 46, M + CH - 46
    size = 44 if n <= 8 else 40
    out = []
    for col, row in LAYOUT[n]:
        y = top + row * (bottom - top)
        out.append(suit_centered(s, COLS[col], y, size, ink, rotate=row > 0.5 + 1e-9))
    return "".join(out)


def ace(s):
    ink = INK[s]
    cx, cy = M + CW / 2, M + CH / 2
    ring = ""
    if s == 4:
        ring = (f'<circle cx="{cx}" cy="{cy}" r="70" fill="none" stroke="{PALETTE["amber_deep"]}" stroke-width="3"/>'
                f'<circle cx="{cx}" cy="{cy}" r="62" fill="none" stroke="{ink}" stroke-width="1.5" '
                f'stroke-dasharray="4 5"/>')
    return ring + suit_centered(s, cx, cy, 104 if s != 4 else 96, ink)


# Court figures: one half is drawn in a 124 x 134 box and repeated turned about the card's centre.
FX, FY, FW, FH = M + 58, M + 34, 124, 134


def robe_colours(s):
    main = INK[s]
    second = PALETTE["felt"] if s in (3, 4) else "#2F5E8C"
    return main, second


def court_half(rank, s, p):
    main, second = robe_colours(s)
    amber, cream, black = PALETTE["amber"], PALETTE["cream"], PALETTE["black"]
    hair = {"k": "#D9D2C5", "q": "#6B4629", "j": "#A0622D"}[rank]
    cx = FW / 2
    parts = []
    # Robe with an amber trim and the suit on the chest.
    parts.append(f'<path d="M4 {FH} L8 104 Q14 86 38 80 L86 80 Q110 86 116 104 L120 {FH} Z" fill="{main}"/>')
    parts.append(f'<path d="M38 80 L{cx} 112 L86 80 Z" fill="{second}"/>')
    parts.append(f'<path d="M38 80 L{cx} 112 L86 80" fill="none" stroke="{amber}" stroke-width="5" '
                 f'stroke-linejoin="round"/>')
    parts.append(f'<path d="M{cx} 112 L{cx} {FH}" stroke="{amber}" stroke-width="4"/>')
    for i, yy in enumerate((118, 128)):
        parts.append(f'<circle cx="{cx}" cy="{yy}" r="2.6" fill="{cream}"/>')
    parts.append(suit_centered(s, 24, 114, 18, cream))
    parts.append(suit_centered(s, FW - 24, 114, 18, cream))
    # Neck and head.
    parts.append(f'<rect x="{cx - 7}" y="66" width="14" height="16" fill="{lighten(SKIN, -0.12)}"/>')
    if rank == "q":  # long hair falls behind the shoulders
        parts.append(f'<path d="M{cx - 24} 40 Q{cx - 30} 78 {cx - 20} 92 L{cx + 20} 92 Q{cx + 30} 78 {cx + 24} 40 Z" '
                     f'fill="{hair}"/>')
    parts.append(f'<ellipse cx="{cx}" cy="50" rx="18" ry="21" fill="{SKIN}"/>')
    # Face.
    parts.append(f'<circle cx="{cx - 7}" cy="48" r="2.4" fill="{black}"/><circle cx="{cx + 7}" cy="48" r="2.4" fill="{black}"/>')
    parts.append(f'<path d="M{cx - 11} 42 Q{cx - 7} 39 {cx - 3} 42 M{cx + 3} 42 Q{cx + 7} 39 {cx + 11} 42" '
                 f'stroke="{lighten(hair, -0.4)}" stroke-width="1.6" fill="none"/>')
    parts.append(f'<path d="M{cx} 50 L{cx - 2} 56 L{cx + 1} 57" stroke="{lighten(SKIN, -0.3)}" stroke-width="1.4" fill="none"/>')
    parts.append(f'<circle cx="{cx - 11}" cy="56" r="3.5" fill="#E9968A" opacity="0.6"/>'
                 f'<circle cx="{cx + 11}" cy="56" r="3.5" fill="#E9968A" opacity="0.6"/>')
    if rank == "k":
        parts.append(f'<path d="M{cx - 18} 52 Q{cx - 20} 76 {cx} 82 Q{cx + 20} 76 {cx + 18} 52 Q{cx + 10} 62 {cx} 61 '
                     f'Q{cx - 10} 62 {cx - 18} 52Z" fill="{hair}"/>')
        parts.append(f'<path d="M{cx - 9} 61 Q{cx} 57 {cx + 9} 61" stroke="{lighten(hair, -0.25)}" stroke-width="3" '
                     f'fill="none" stroke-linecap="round"/>')
        parts.append(f'<path d="M{cx - 20} 34 L{cx - 22} 12 L{cx - 11} 24 L{cx} 6 L{cx + 11} 24 L{cx + 22} 12 L{cx + 20} 34 Z" '
                     f'fill="{amber}" stroke="{PALETTE["amber_deep"]}" stroke-width="2" stroke-linejoin="round"/>')
        parts.append(f'<circle cx="{cx}" cy="27" r="3.5" fill="{main}"/>')
        # Sceptre in the left hand.
        parts.append(f'<rect x="12" y="30" width="6" height="78" rx="3" fill="{amber}" stroke="{PALETTE["amber_deep"]}" stroke-width="1.5"/>')
        parts.append(suit_centered(s, 15, 24, 22, main, extra=f'stroke="{amber}" stroke-width="6"'))
        parts.append(f'<ellipse cx="20" cy="96" rx="9" ry="7" fill="{SKIN}"/>')
    elif rank == "q":
        parts.append(f'<path d="M{cx - 19} 44 Q{cx - 18} 26 {cx} 27 Q{cx + 18} 26 {cx + 19} 44 Q{cx + 8} 34 {cx} 36 '
                     f'Q{cx - 8} 34 {cx - 19} 44Z" fill="{hair}"/>')
        parts.append(f'<path d="M{cx - 15} 30 L{cx - 10} 18 L{cx - 4} 26 L{cx} 14 L{cx + 4} 26 L{cx + 10} 18 L{cx + 15} 30 Z" '
                     f'fill="{amber}" stroke="{PALETTE["amber_deep"]}" stroke-width="1.5" stroke-linejoin="round"/>')
        parts.append(f'<path d="M{cx - 5} 62 Q{cx} 65 {cx + 5} 62" stroke="{PALETTE["red"]}" stroke-width="2.4" fill="none" '
                     f'stroke-linecap="round"/>')
        # A flower held up in the right hand.
        fx, fy = FW - 20, 60
        parts.append(f'<path d="M{fx} {fy} Q{fx - 4} {fy + 22} {fx - 2} 96" stroke="{PALETTE["felt"]}" stroke-width="3" fill="none"/>')
        parts.append(f'<path d="M{fx - 2} 82 Q{fx + 10} 76 {fx + 12} 84 Q{fx + 4} 88 {fx - 2} 82Z" fill="{PALETTE["felt"]}"/>')
        for dx, dy in ((0, -8), (8, 0), (0, 8), (-8, 0)):
            parts.append(f'<circle cx="{fx + dx}" cy="{fy + dy}" r="6.5" fill="{PALETTE["red"] if s in (1, 2) else amber}"/>')
        parts.append(f'<circle cx="{fx}" cy="{fy}" r="4.5" fill="{cream}"/>')
        parts.append(f'<ellipse cx="{fx - 2}" cy="98" rx="9" ry="7" fill="{SKIN}"/>')
    else:  # jack: a feathered cap and a halberd
        parts.append(f'<path d="M{cx - 18} 44 Q{cx - 18} 30 {cx} 30 Q{cx + 18} 30 {cx + 18} 44 L{cx + 14} 40 L{cx - 14} 40Z" fill="{hair}"/>')
        parts.append(f'<path d="M{cx - 24} 34 Q{cx - 20} 14 {cx + 2} 14 Q{cx + 24} 14 {cx + 26} 32 Q{cx} 26 {cx - 24} 34Z" '
                     f'fill="{second}" stroke="{amber}" stroke-width="2.5"/>')
        parts.append(f'<path d="M{cx + 10} 18 Q{cx + 30} 0 {cx + 44} 4 Q{cx + 30} 10 {cx + 18} 22Z" fill="{cream}" '
                     f'stroke="{PALETTE["quiet"]}" stroke-width="1.2"/>')
        parts.append(f'<path d="M{cx - 5} 62 Q{cx} 66 {cx + 5} 62" stroke="{lighten(SKIN, -0.4)}" stroke-width="2" fill="none" '
                     f'stroke-linecap="round"/>')
        hx = FW - 14
        parts.append(f'<rect x="{hx - 3}" y="22" width="6" height="86" rx="3" fill="{PALETTE["walnut_light"]}"/>')
        parts.append(f'<path d="M{hx} 6 L{hx + 6} 24 L{hx} 30 L{hx - 6} 24Z" fill="#C9CED3" stroke="#7F868C" stroke-width="1.2"/>')
        parts.append(f'<path d="M{hx - 3} 30 Q{hx - 22} 26 {hx - 20} 44 Q{hx - 10} 38 {hx - 3} 42Z" fill="#C9CED3" '
                     f'stroke="#7F868C" stroke-width="1.2"/>')
        parts.append(f'<ellipse cx="{hx - 2}" cy="96" rx="9" ry="7" fill="{SKIN}"/>')
    return "".join(parts)


def court(rank, s, p):
    ink = INK[s]
    half = court_half(rank, s, p)
    clip = f'<clipPath id="{p}frame"><rect x="{FX}" y="{FY}" width="{FW}" height="{2 * FH}" rx="6"/></clipPath>'
    body = (f'<rect x="{FX}" y="{FY}" width="{FW}" height="{2 * FH}" rx="6" fill="url(#{p}court)"/>'
            f'<g clip-path="url(#{p}frame)">'
            f'<g transform="translate({FX} {FY})">{half}</g>'
            f'<g transform="rotate(180 {W / 2} {H / 2}) translate({FX} {FY})">{half}</g></g>'
            f'<line x1="{FX + 6}" y1="{FY + FH}" x2="{FX + FW - 6}" y2="{FY + FH}" stroke="{PALETTE["amber_deep"]}" stroke-width="2"/>'
            f'<rect x="{FX}" y="{FY}" width="{FW}" height="{2 * FH}" rx="6" fill="none" stroke="{ink}" stroke-width="2.5"/>')
    defs = clip + linear(f"{p}court", "#FFF6DF", "#F4DDAF")
    return body, defs


def face_parts(s, rank, p):
    """The inner drawing of one face, with its defs; shared by single faces and the sheet."""
    defs = card_defs(p)
    body = card_body(p) + corner_index(rank, s)
    if rank in ("j", "q", "k"):
        b, d = court(rank, s, p)
        body += b
        defs += d
    elif rank == "a":
        body += ace(s)
    else:
        body += pips(int(rank), s)
    return body, defs


def face(s, rank):
    body, defs = face_parts(s, rank, "c")
    return document(W, H, body, defs)


def sheet():
    """All 52 faces on one sheet: 13 columns by 4 rows, row = suit - 1, columns 2..10, A, J, K, Q."""
    body, defs = "", ""
    for row, s in enumerate((1, 2, 3, 4)):
        for col, rank in enumerate(SHEET_ORDER):
            b, d = face_parts(s, rank, f"s{s}{rank}")
            body += f'<g transform="translate({col * W} {row * H})">{b}</g>'
            defs += d
    return document(13 * W, 4 * H, body, defs)


def joker():
    p = "c"
    defs = card_defs(p) + linear("jbg", "#FFF6DF", "#F4DDAF")
    red, black, amber, cream = PALETTE["red"], PALETTE["black"], PALETTE["amber"], PALETTE["cream"]
    star = star_path(M + 33, M + 40, 26, 11)
    letters = "".join(f'<text x="{M + 33}" y="{M + 96 + i * 30}" {FONT} font-size="30" text-anchor="middle" fill="{red}">{ch}</text>'
                      for i, ch in enumerate("JOKER"))
    idx = f'<path d="{star}" fill="{red}"/>' + letters
    cx = W / 2
    fig = (
        f'<rect x="{FX}" y="{FY}" width="{FW}" height="{2 * FH}" rx="6" fill="url(#jbg)" stroke="{black}" stroke-width="2.5"/>'
        # Collar of points with bells
        f'<path d="M{cx - 58} 250 L{cx - 40} 214 L{cx - 26} 244 L{cx - 10} 210 L{cx} 244 L{cx + 10} 210 L{cx + 26} 244 '
        f'L{cx + 40} 214 L{cx + 58} 250 Q{cx} 266 {cx - 58} 250Z" fill="{red}" stroke="{black}" stroke-width="2"/>'
        f'<path d="M{cx - 56} 300 Q{cx - 50} 252 {cx} 248 Q{cx + 50} 252 {cx + 56} 300Z" fill="{black}"/>'
        f'<path d="M{cx} 248 Q{cx + 50} 252 {cx + 56} 300 L{cx} 300Z" fill="{red}"/>'
        f'<ellipse cx="{cx}" cy="184" rx="32" ry="36" fill="{PALETTE["skin"]}"/>'
        f'<path d="M{cx - 34} 164 Q{cx - 60} 110 {cx - 58} 96 Q{cx - 30} 120 {cx - 4} 146Z" fill="{red}" stroke="{black}" stroke-width="2"/>'
        f'<path d="M{cx + 34} 164 Q{cx + 60} 110 {cx + 58} 96 Q{cx + 30} 120 {cx + 4} 146Z" fill="{black}"/>'
        f'<path d="M{cx - 14} 150 Q{cx} 80 {cx + 4} 70 Q{cx + 12} 110 {cx + 16} 150Z" fill="{amber}" stroke="{PALETTE["amber_deep"]}" stroke-width="2"/>'
        f'<path d="M{cx - 36} 166 Q{cx} 136 {cx + 36} 166 Q{cx} 156 {cx - 36} 166Z" fill="{amber}" stroke="{PALETTE["amber_deep"]}" stroke-width="2"/>'
        f'<circle cx="{cx - 58}" cy="94" r="7" fill="{amber}" stroke="{black}" stroke-width="1.5"/>'
        f'<circle cx="{cx + 58}" cy="94" r="7" fill="{amber}" stroke="{black}" stroke-width="1.5"/>'
        f'<circle cx="{cx + 4}" cy="68" r="7" fill="{amber}" stroke="{black}" stroke-width="1.5"/>'
        f'<circle cx="{cx - 11}" cy="180" r="3.5" fill="{black}"/><circle cx="{cx + 11}" cy="180" r="3.5" fill="{black}"/>'
        f'<path d="M{cx - 16} 198 Q{cx} 214 {cx + 16} 198" stroke="{red}" stroke-width="3.5" fill="none" stroke-linecap="round"/>'
        f'<circle cx="{cx}" cy="190" r="5" fill="{red}"/>'
        f'<circle cx="{cx - 20}" cy="194" r="5" fill="#E9968A" opacity="0.6"/><circle cx="{cx + 20}" cy="194" r="5" fill="#E9968A" opacity="0.6"/>'
        + "".join(suit_centered(s, FX + 18 + i * 29, FY + 22, 20, SUIT_COLOUR[s]) for i, s in enumerate((1, 3, 2, 4)))
    )
    body = card_body(p) + idx + f'<g transform="rotate(180 {W / 2} {H / 2})">{idx}</g>' + fig
    return document(W, H, body, defs)


# Card backs: one colour pair, one pattern and one emblem each.
BACKS = {
    1: ("#8E2323", "#C62F2F", "lattice", "suits"),
    2: ("#17493B", "#22664F", "lattice", "club"),
    3: ("#1F3550", "#2F5E8C", "stripes", "star"),
    4: ("#B36B00", "#FF9900", "sun", "sun"),
    5: ("#1E1B1A", "#3A2A1E", "fans", "diamond"),
    6: ("#4A2145", "#7A3B6E", "dots", "heart"),
    7: ("#135A63", "#1F8A96", "waves", "spade"),
    8: ("#2B1D14", "#6B4629", "wood", "cup"),
}


def back(n):
    dark, light, pattern, emblem = BACKS[n]
    p = "b"
    cream, amber = PALETTE["cream"], PALETTE["amber"]
    ix, iy, iw, ih = M + 14, M + 14, CW - 28, CH - 28
    line = lighten(light, 0.25)
    defs = card_defs(p) + linear("bfill", lighten(light, 0.1), dark) + linear("bmed", cream, "#EBD9B5")
    defs += f'<clipPath id="bclip"><rect x="{ix}" y="{iy}" width="{iw}" height="{ih}" rx="8"/></clipPath>'
    if pattern == "lattice":
        tile = f'<path d="M12 0 L24 12 L12 24 L0 12Z" fill="none" stroke="{line}" stroke-width="1.6"/><circle cx="12" cy="12" r="2" fill="{line}"/>'
        size = 24
    elif pattern == "stripes":
        tile = f'<path d="M0 20 L20 0 M-5 5 L5 -5 M15 25 L25 15" stroke="{line}" stroke-width="3"/>'
        size = 20
    elif pattern == "dots":
        tile = f'<circle cx="8" cy="8" r="3" fill="{line}"/><circle cx="24" cy="24" r="3" fill="{line}"/>'
        size = 32
    elif pattern == "waves":
        tile = f'<path d="M0 10 Q8 2 16 10 T32 10 M0 26 Q8 18 16 26 T32 26" stroke="{line}" stroke-width="2" fill="none"/>'
        size = 32
    elif pattern == "fans":
        tile = (f'<path d="M0 32 A16 16 0 0 1 32 32 M6 32 A10 10 0 0 1 26 32 M12 32 A4 4 0 0 1 20 32" stroke="{amber}" '
                f'stroke-width="1.5" fill="none" opacity="0.7"/>')
        size = 32
    elif pattern == "wood":
        tile = (f'<path d="M0 6 Q20 2 40 8 T80 6 M0 18 Q24 14 40 20 T80 17 M0 30 Q18 27 40 33 T80 30" stroke="{line}" '
                f'stroke-width="1.4" fill="none" opacity="0.6"/>')
        size = 40
    else:  # sun rays drawn around the centre instead of a tile
        tile, size = "", 0
    fill = f'<rect x="{ix}" y="{iy}" width="{iw}" height="{ih}" fill="url(#bfill)"/>'
    if size:
        w = 80 if pattern == "wood" else size
        defs += f'<pattern id="bpat" width="{w}" height="{size}" patternUnits="userSpaceOnUse">{tile}</pattern>'
        fill += f'<rect x="{ix}" y="{iy}" width="{iw}" height="{ih}" fill="url(#bpat)"/>'
    else:
        import math
        cx, cy = W / 2, H / 2
        rays = "".join(
            f'<path d="M{cx} {cy} L{cx + 300 * math.cos(math.radians(a)):.1f} {cy + 300 * math.sin(math.radians(a)):.1f} '
            f'L{cx + 300 * math.cos(math.radians(a + 7.5)):.1f} {cy + 300 * math.sin(math.radians(a + 7.5)):.1f}Z" fill="{line}" opacity="0.45"/>'
            for a in range(0, 360, 15))
        fill += rays
    cx, cy = W / 2, H / 2
    em = ""
    if emblem == "suits":
        em = "".join(suit_centered(s, cx + dx, cy + dy, 26, SUIT_COLOUR[s]) for s, dx, dy in
                     ((4, 0, -22), (2, -22, 0), (3, 22, 0), (1, 0, 22)))
    elif emblem == "star":
        em = f'<path d="{star_path(cx, cy, 34, 14)}" fill="{light}"/>'
    elif emblem == "sun":
        em = f'<circle cx="{cx}" cy="{cy}" r="24" fill="{amber}"/><circle cx="{cx}" cy="{cy}" r="14" fill="{PALETTE["amber_deep"]}"/>'
    elif emblem == "cup":
        em = (f'<path d="M{cx - 24} {cy - 12} L{cx + 20} {cy - 12} Q{cx + 18} {cy + 20} {cx - 2} {cy + 22} Q{cx - 22} {cy + 20} {cx - 24} {cy - 12}Z" fill="{light}"/>'
              f'<path d="M{cx + 18} {cy - 6} Q{cx + 34} {cy - 6} {cx + 30} {cy + 6} Q{cx + 26} {cy + 12} {cx + 14} {cy + 10}" '
              f'stroke="{light}" stroke-width="4" fill="none"/>'
              f'<path d="M{cx - 10} {cy - 18} Q{cx - 14} {cy - 28} {cx - 8} {cy - 36} M{cx + 4} {cy - 18} Q{cx} {cy - 28} {cx + 6} {cy - 36}" '
              f'stroke="{PALETTE["quiet"]}" stroke-width="2.5" fill="none" stroke-linecap="round"/>')
    else:
        s = {"club": 3, "diamond": 1, "heart": 2, "spade": 4}[emblem]
        em = suit_centered(s, cx, cy, 52, light if s in (3, 4) else PALETTE["red"])
    medallion = (f'<ellipse cx="{cx}" cy="{cy}" rx="58" ry="72" fill="url(#bmed)" stroke="{amber}" stroke-width="4"/>'
                 f'<ellipse cx="{cx}" cy="{cy}" rx="50" ry="64" fill="none" stroke="{dark}" stroke-width="1.5" stroke-dasharray="3 4"/>')
    body = (card_body(p) + f'<g clip-path="url(#bclip)">{fill}</g>'
            f'<rect x="{ix}" y="{iy}" width="{iw}" height="{ih}" rx="8" fill="none" stroke="{amber}" stroke-width="3"/>'
            f'<rect x="{ix + 7}" y="{iy + 7}" width="{iw - 14}" height="{ih - 14}" rx="5" fill="none" stroke="{cream}" stroke-width="1.2" opacity="0.7"/>'
            + medallion + em)
    return document(W, H, body, defs)


def items():
    """(resource name, width, height, drawing function) for every picture of this module."""
    out = []
    for s in (1, 2, 3, 4):
        for r in RANKS:
            out.append((f"covers/Cards/{s}-{r}", W, H, lambda s=s, r=r: face(s, r)))
    out.append(("covers/Cards/2", 13 * W, 4 * H, sheet))
    out.append(("covers/jocker", W, H, joker))
    for n in BACKS:
        out.append((f"covers/{n}", W, H, lambda n=n: back(n)))
    return out
