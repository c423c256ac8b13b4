"""Keys, crystals, the chest, the tea and biscuit, cups, division signs, gadgets, backgrounds, the logo and
the application icon."""

import math
import random

from svg import PALETTE, SUIT_COLOUR, SUIT_PATH, document, linear, radial, shadow, lighten, suit_centered, star_path, FONT, TITLE_FONT

P = PALETTE


def key_shape(x, y, k=1.0, fill="url(#kg)", stroke=None):
    st = stroke or P["amber_deep"]
    return (f'<g transform="translate({x} {y}) scale({k})" fill="{fill}" stroke="{lighten(st, -0.25)}" stroke-width="4" stroke-linejoin="round">'
            f'<path d="M0 -36 A36 36 0 1 1 0 36 A36 36 0 1 1 0 -36Z M0 -14 A14 14 0 1 0 0 14 A14 14 0 1 0 0 -14Z" fill-rule="evenodd"/>'
            f'<path d="M32 -9 L128 -9 L128 26 L112 26 L112 9 L98 9 L98 22 L84 22 L84 9 L32 9Z"/></g>')


def key():
    defs = linear("kg", "#FFE27A", P["amber_deep"]) + shadow("sh", 4, 5, 4, 0.4)
    return document(256, 256, f'<g filter="url(#sh)" transform="rotate(-35 128 128)">{key_shape(64, 128)}</g>', defs)


def crystal_shape(cx, cy, s=1.0):
    c = P["crystal"]
    return (f'<g transform="translate({cx} {cy}) scale({s})">'
            f'<path d="M-60 -24 L-30 -64 L30 -64 L60 -24 L0 72Z" fill="url(#cg)" stroke="{lighten(c, -0.45)}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M-60 -24 L60 -24 M-30 -64 L-18 -24 L0 72 L18 -24 L30 -64" fill="none" stroke="{lighten(c, -0.3)}" stroke-width="3"/>'
            f'<path d="M-30 -64 L-18 -24 L-60 -24Z" fill="#FFFFFF" opacity="0.45"/></g>')


def crystal():
    defs = linear("cg", "#C9F3FB", lighten(P["crystal"], -0.25)) + shadow("sh", 4, 5, 4, 0.4)
    return document(256, 256, f'<g filter="url(#sh)">{crystal_shape(128, 124, 1.4)}</g>', defs)


def chest(opened):
    defs = linear("wg", P["walnut_light"], P["walnut_dark"]) + linear("bg", "#FFE27A", P["amber_deep"]) + shadow("sh", 5, 7, 5, 0.45)
    defs += radial("glow", "#FFF3B0", "#FFC00000", 0.5, 0.5, 0.5)
    band = f'stroke="{lighten(P["amber_deep"], -0.3)}" stroke-width="3"'
    base = (f'<rect x="40" y="150" width="240" height="130" rx="14" fill="url(#wg)" stroke="{P["walnut_dark"]}" stroke-width="5"/>'
            f'<path d="M48 186 L272 186 M48 226 L272 226" stroke="{P["walnut_dark"]}" stroke-width="3" opacity="0.6"/>'
            f'<rect x="70" y="150" width="26" height="130" fill="url(#bg)" {band}/><rect x="224" y="150" width="26" height="130" fill="url(#bg)" {band}/>')
    if opened:
        lid = (f'<path d="M40 150 L70 50 Q160 20 250 50 L280 150Z" fill="{P["walnut_dark"]}"/>'
               f'<path d="M58 130 L80 66 Q160 44 240 66 L262 130Z" fill="url(#glow)"/>'
               f'<path d="M40 62 Q160 10 280 62 L280 88 Q160 40 40 88Z" fill="url(#wg)" stroke="{P["walnut_dark"]}" stroke-width="5"/>'
               + "".join(f'<path d="M{160 + dx} 120 L{160 + dx * 3} 0" stroke="#FFE27A" stroke-width="6" opacity="0.5" stroke-linecap="round"/>'
                         for dx in (-40, -14, 14, 40))
               + f'<g transform="translate(160 120) scale(0.5)">{crystal_shape(0, 0)}</g>')
        lock = f'<rect x="142" y="150" width="36" height="44" rx="6" fill="url(#bg)" {band}/>'
    else:
        lid = (f'<path d="M40 150 L40 110 Q40 60 160 60 Q280 60 280 110 L280 150Z" fill="url(#wg)" stroke="{P["walnut_dark"]}" stroke-width="5"/>'
               f'<path d="M70 150 L70 70 L96 64 L96 150Z M224 64 L250 70 L250 150 L224 150Z" fill="url(#bg)" {band}/>')
        lock = (f'<rect x="136" y="126" width="48" height="58" rx="8" fill="url(#bg)" {band}/>'
                f'<path d="M160 146 A7 7 0 1 1 159.9 146 M157 152 L163 152 L165 170 L155 170Z" fill="{P["walnut_dark"]}"/>')
    pic = f'<g filter="url(#sh)">{base}{lid}{lock}</g>'
    return document(320, 320, pic, defs)


def key_badge(full):
    defs = linear("pg", "#4A3828", P["panel"]) + linear("kg", "#FFE27A", P["amber_deep"]) + shadow("sh", 3, 4, 3, 0.4)
    inner = key_shape(46, 64, 0.42) if full else key_shape(46, 64, 0.42, fill="#6E5A48", stroke="#4A3828")
    return document(192, 128, f'<g filter="url(#sh)"><rect x="6" y="10" width="176" height="106" rx="53" fill="url(#pg)" '
                    f'stroke="{P["rim"]}" stroke-width="4"/><g transform="rotate(-30 80 64)">{inner}</g></g>', defs)


def tea():
    defs = linear("tg", P["cream"], "#D9C7A5") + shadow("sh", 5, 7, 5, 0.4)
    body = (f'<ellipse cx="128" cy="214" rx="108" ry="26" fill="url(#tg)" stroke="{P["rim"]}" stroke-width="3"/>'
            f'<path d="M186 110 Q236 104 232 146 Q226 182 176 180" fill="none" stroke="#E6D6B8" stroke-width="16"/>'
            f'<path d="M46 92 L210 92 Q206 196 128 204 Q50 196 46 92Z" fill="url(#tg)" stroke="{P["rim"]}" stroke-width="3"/>'
            f'<ellipse cx="128" cy="92" rx="82" ry="18" fill="#9A5A28"/><ellipse cx="128" cy="96" rx="72" ry="12" fill="#7A4420"/>'
            f'<path d="M58 134 Q128 150 198 134" stroke="{P["red"]}" stroke-width="6" fill="none"/>'
            f'<path d="M96 70 Q80 48 98 30 Q112 14 100 0 M134 72 Q118 48 136 30 Q150 14 138 0 M168 70 Q156 54 170 38" '
            f'stroke="{P["cream"]}" stroke-width="7" fill="none" stroke-linecap="round" opacity="0.55"/>')
    return document(256, 256, f'<g filter="url(#sh)">{body}</g>', defs)


def biscuit():
    defs = radial("bg", "#F2C27A", "#B9772F", 0.35, 0.3, 0.8) + shadow("sh", 4, 6, 4, 0.4)
    rnd = random.Random(7)
    edge = " ".join(f"{128 + (96 + (6 if i % 2 else 0)) * math.cos(math.radians(i * 10)):.1f},"
                    f"{128 + (96 + (6 if i % 2 else 0)) * math.sin(math.radians(i * 10)):.1f}" for i in range(36))
    dots = "".join(f'<circle cx="{128 + r * math.cos(a):.1f}" cy="{128 + r * math.sin(a):.1f}" r="5" fill="#8A5424"/>'
                   for r, a in ((rnd.uniform(10, 70), rnd.uniform(0, 6.28)) for _ in range(12)))
    chips = "".join(f'<ellipse cx="{128 + r * math.cos(a):.1f}" cy="{128 + r * math.sin(a):.1f}" rx="9" ry="6" fill="#4A2A14" '
                    f'transform="rotate({rnd.randint(0, 180)} {128 + r * math.cos(a):.1f} {128 + r * math.sin(a):.1f})"/>'
                    for r, a in ((rnd.uniform(20, 74), rnd.uniform(0, 6.28)) for _ in range(9)))
    body = f'<polygon points="{edge}" fill="url(#bg)" stroke="#9A5F25" stroke-width="4" stroke-linejoin="round"/>' + dots + chips
    return document(256, 256, f'<g filter="url(#sh)">{body}</g>', defs)


# Six cups: the daily, weekly and royal cups and three division cups.
CUPS = {1: ("#C4A787", "plain"), 2: ("#5FD0E6", "handles"), 3: ("#C62F2F", "crown"),
        4: ("#22664F", "star"), 5: ("#2F5E8C", "laurel"), 6: ("#7A3B6E", "gem")}


def cup(n, lit):
    accent, kind = CUPS[n]
    if lit:
        defs = linear("cg", "#FFE98F", P["amber_deep"]) + shadow("sh", 4, 6, 4, 0.4)
        line, acc = lighten(P["amber_deep"], -0.35), accent
    else:
        defs = linear("cg", "#6E5A48", "#4A3828") + shadow("sh", 3, 4, 3, 0.3)
        line, acc = "#3A2A1E", "#5E4C3C"
    st = f'stroke="{line}" stroke-width="5" stroke-linejoin="round"'
    parts = []
    if kind in ("handles", "laurel", "gem", "star"):
        parts.append(f'<path d="M70 70 Q24 70 30 108 Q36 140 84 146 M186 70 Q232 70 226 108 Q220 140 172 146" fill="none" stroke="url(#cg)" stroke-width="14"/>')
    parts.append(f'<path d="M64 52 L192 52 Q196 148 128 170 Q60 148 64 52Z" fill="url(#cg)" {st}/>')
    parts.append(f'<rect x="116" y="166" width="24" height="34" fill="url(#cg)" {st}/>')
    parts.append(f'<path d="M76 200 L180 200 L190 228 L66 228Z" fill="url(#cg)" {st}/>')
    parts.append(f'<rect x="92" y="206" width="72" height="14" rx="3" fill="{acc}"/>')
    if kind == "crown":
        parts.append(f'<path d="M92 96 L100 66 L114 84 L128 60 L142 84 L156 66 L164 96Z" fill="{acc}"/>')
    elif kind == "star":
        parts.append(f'<path d="{star_path(128, 92, 30, 13)}" fill="{acc}"/>')
    elif kind == "laurel":
        for side in (-1, 1):
            parts.append("".join(f'<ellipse cx="{128 + side * (18 + i * 5)}" cy="{120 - i * 14}" rx="7" ry="13" fill="{acc}" '
                                 f'transform="rotate({side * (30 + i * 12)} {128 + side * (18 + i * 5)} {120 - i * 14})"/>' for i in range(4)))
    elif kind == "gem":
        parts.append(f'<path d="M128 64 L152 92 L128 124 L104 92Z" fill="{acc}" stroke="{line}" stroke-width="3"/>')
    else:
        parts.append(f'<circle cx="128" cy="96" r="24" fill="{acc}"/>')
    parts.append(f'<text x="128" y="{160 if kind != "plain" else 108}" {FONT} font-size="30" text-anchor="middle" fill="{P["cream"] if lit else "#7A6654"}">{n}</text>'
                 if kind == "plain" else "")
    if lit:
        parts.append('<path d="M80 62 Q82 120 112 150" stroke="#FFFFFF" stroke-width="8" fill="none" opacity="0.4" stroke-linecap="round"/>')
    return document(256, 256, f'<g filter="url(#sh)">{"".join(parts)}</g>', defs)


# Division signs, lowest first: wood, bronze, silver, gold, amber, crystal.
DIVISIONS = [("#8A5A34", "#4A3020"), ("#D08A4E", "#7A4420"), ("#E4E8EC", "#7F868C"),
             ("#FFE27A", "#FF9900"), ("#FFB347", "#C62F2F"), ("#C9F3FB", "#2F8FA6")]


def division(n):
    top, bottom = DIVISIONS[n - 1]
    defs = linear("dg", top, bottom) + shadow("sh", 4, 6, 4, 0.4)
    line = lighten(bottom, -0.4)
    shield = "M128 16 L220 48 Q222 160 128 240 Q34 160 36 48Z"
    parts = [f'<path d="{shield}" fill="url(#dg)" stroke="{line}" stroke-width="6" stroke-linejoin="round"/>',
             f'<path d="M128 34 L204 60 Q204 152 128 218 Q52 152 52 60Z" fill="none" stroke="{P["cream"]}" stroke-width="3" opacity="0.6"/>']
    # One chevron per division, a star on top from division 4, wings on the highest.
    for i in range(min(n, 3)):
        y = 150 + i * 22 - (min(n, 3) - 1) * 11
        parts.append(f'<path d="M88 {y} L128 {y + 18} L168 {y}" stroke="{P["cream"]}" stroke-width="10" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    if n >= 4:
        parts.append(f'<path d="{star_path(128, 92, 32, 14)}" fill="{P["cream"]}"/>')
    else:
        parts.append(suit_centered(4, 128, 94, 50, P["cream"]))
    if n >= 5:
        parts.append(f'<path d="M92 64 L100 46 L112 60 L128 40 L144 60 L156 46 L164 64Z" fill="{P["cream"]}"/>')
    if n == 6:
        for side in (-1, 1):
            parts.insert(0, f'<path d="M{128 + side * 80} 70 Q{128 + side * 130} 60 {128 + side * 124} 120 Q{128 + side * 110} 110 {128 + side * 88} 130Z" '
                            f'fill="url(#dg)" stroke="{line}" stroke-width="4"/>')
    return document(256, 256, f'<g filter="url(#sh)">{"".join(parts)}</g>', defs)


def mini_card(x, y, w, rank, s, rotate=0, back=False):
    h = w * 1.4
    if back:
        inner = (f'<rect width="{w}" height="{h}" rx="{w * .1}" fill="{P["cream"]}" stroke="#B39B78" stroke-width="1.5"/>'
                 f'<rect x="{w * .09}" y="{w * .09}" width="{w * .82}" height="{h - w * .18}" rx="{w * .06}" fill="{P["red"]}"/>'
                 f'<rect x="{w * .18}" y="{w * .18}" width="{w * .64}" height="{h - w * .36}" rx="{w * .04}" fill="none" stroke="{P["amber"]}" stroke-width="{w * .03}"/>')
    else:
        ink = SUIT_COLOUR[s]
        inner = (f'<rect width="{w}" height="{h}" rx="{w * .1}" fill="{P["cream"]}" stroke="#B39B78" stroke-width="1.5"/>'
                 f'<text x="{w * .08}" y="{w * .36}" {FONT} font-size="{w * .34}" fill="{ink}">{rank}</text>'
                 + suit_centered(s, w * .55, h * .6, w * .5, ink))
    return f'<g transform="translate({x} {y}) rotate({rotate} {w / 2} {w * .7})" filter="url(#msh)">{inner}</g>'


def gadget(n, active=True):
    defs = linear("gg", "#5A4230", P["panel"]) + shadow("sh", 4, 6, 4, 0.4) + shadow("msh", 2, 3, 2, 0.35)
    defs += linear("kg", "#FFE27A", P["amber_deep"]) + linear("lens", "#DFF7FB", P["crystal"])
    if not active:
        defs += '<filter id="grey"><feColorMatrix type="saturate" values="0.05"/><feComponentTransfer><feFuncR type="linear" slope="0.6"/><feFuncG type="linear" slope="0.6"/><feFuncB type="linear" slope="0.6"/></feComponentTransfer></filter>'
    parts = [f'<rect x="12" y="12" width="232" height="232" rx="40" fill="url(#gg)" stroke="{P["rim"]}" stroke-width="5"/>']
    if n == 1:  # double keys
        parts.append(f'<g transform="rotate(-30 128 128)">{key_shape(60, 104, 0.62)}{key_shape(76, 150, 0.62)}</g>')
        parts.append(f'<text x="196" y="226" {FONT} font-size="64" text-anchor="middle" fill="{P["amber"]}" stroke="{P["walnut_dark"]}" stroke-width="3">×2</text>')
    elif n == 2:  # the opponents' cards shown
        for i, r in enumerate((-24, -8, 8, 24)):
            parts.append(mini_card(96 + i * 10, 110, 56, "", 1, r, back=(i % 2 == 0)))
        parts.append(f'<path d="M40 78 Q128 0 216 78 Q128 156 40 78Z" fill="{P["cream"]}" stroke="{P["walnut_dark"]}" stroke-width="5"/>'
                     f'<circle cx="128" cy="78" r="28" fill="{P["felt"]}"/><circle cx="128" cy="78" r="13" fill="{P["black"]}"/><circle cx="120" cy="70" r="5" fill="#FFFFFF"/>')
    elif n == 3:  # taken cards stay face up
        parts.append(mini_card(50, 70, 80, "K", 2, -12))
        parts.append(mini_card(118, 66, 80, "9", 4, 10))
        parts.append(f'<path d="M60 210 Q128 250 196 210" stroke="{P["amber"]}" stroke-width="10" fill="none" stroke-linecap="round"/>'
                     f'<path d="M186 194 L204 214 L178 222Z" fill="{P["amber"]}"/>')
    else:  # the pile's top card shown
        for i in range(4):
            parts.append(mini_card(70 + i * 3, 120 - i * 5, 84, "", 1, 0, back=True))
        parts.append(mini_card(110, 40, 84, "A", 1, 16))
        parts.append(f'<circle cx="78" cy="88" r="32" fill="url(#lens)" stroke="{P["amber"]}" stroke-width="9" opacity="0.9"/>'
                     f'<path d="M56 112 L28 144" stroke="{P["amber"]}" stroke-width="14" stroke-linecap="round"/>')
    g = "".join(parts)
    filt = '' if active else ' filter="url(#grey)"'
    return document(256, 256, f'<g filter="url(#sh)"><g{filt}>{g}</g></g>', defs)


def walnut(w=1920, h=1080):
    rnd = random.Random(11)
    defs = linear("wood", P["walnut_light"], P["walnut_dark"], 0, 0, 0.3, 1)
    defs += ('<filter id="grain" x="0" y="0" width="100%" height="100%"><feTurbulence type="fractalNoise" baseFrequency="0.002 0.06" '
             'numOctaves="3" seed="4"/><feColorMatrix type="matrix" values="0 0 0 0 0.17  0 0 0 0 0.11  0 0 0 0 0.07  0 0 0 0.55 0"/>'
             '<feComposite in2="SourceGraphic" operator="in"/></filter>')
    defs += radial("lamp", "#FFD9A033", "#00000066", 0.3, 0.25, 0.95)
    lines = []
    plank = h / 5
    for i in range(5):
        y0 = i * plank
        lines.append(f'<rect x="0" y="{y0:.0f}" width="{w}" height="{plank:.0f}" fill="{lighten(P["walnut"], rnd.uniform(-0.12, 0.12))}"/>')
        for _ in range(9):
            yy = y0 + rnd.uniform(8, plank - 8)
            amp = rnd.uniform(2, 9)
            d = f"M0 {yy:.1f} " + " ".join(f"Q{x + 120:.0f} {yy + rnd.uniform(-amp, amp):.1f} {x + 240:.0f} {yy + rnd.uniform(-amp, amp) * .4:.1f}"
                                           for x in range(0, w, 240))
            lines.append(f'<path d="{d}" stroke="{P["walnut_dark"]}" stroke-width="{rnd.uniform(1, 3):.1f}" fill="none" opacity="{rnd.uniform(.2, .45):.2f}"/>')
        lines.append(f'<rect x="0" y="{y0 + plank - 3:.0f}" width="{w}" height="3" fill="{P["walnut_dark"]}" opacity="0.8"/>')
    body = (f'<rect width="{w}" height="{h}" fill="url(#wood)"/>' + "".join(lines)
            + f'<rect width="{w}" height="{h}" fill="#000" filter="url(#grain)"/><rect width="{w}" height="{h}" fill="url(#lamp)"/>')
    return document(w, h, body, defs)


def felt(w=1920, h=1080):
    defs = radial("fg", P["felt"], P["felt_dark"], 0.45, 0.4, 0.75)
    defs += ('<filter id="fibre" x="0" y="0" width="100%" height="100%"><feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="3"/>'
             '<feColorMatrix type="matrix" values="0 0 0 0 0.05  0 0 0 0 0.2  0 0 0 0 0.15  0 0 0 0.25 0"/>'
             '<feComposite in2="SourceGraphic" operator="in"/></filter>')
    defs += radial("vig", "#00000000", "#00000070", 0.5, 0.5, 0.75)
    body = (f'<rect width="{w}" height="{h}" fill="url(#fg)"/><rect width="{w}" height="{h}" fill="#000" filter="url(#fibre)"/>'
            f'<rect width="{w}" height="{h}" fill="url(#vig)"/>')
    return document(w, h, body, defs)


def fan(cx, cy, w, cards):
    out = []
    n = len(cards)
    for i, (rank, s) in enumerate(cards):
        a = (i - (n - 1) / 2) * 14
        out.append(f'<g transform="rotate({a} {cx} {cy + w * 1.6})">{mini_card(cx - w / 2, cy - w * .7, w, rank, s)}</g>')
    return "".join(out)


def logo():
    W, H = 1024, 384
    defs = linear("lg", "#FFE27A", P["amber_deep"], 0, 0, 0, 1) + shadow("sh", 5, 7, 5, 0.45) + shadow("msh", 2, 3, 3, 0.35)
    cards = fan(150, 150, 110, [("A", 4), ("K", 2), ("Q", 3), ("J", 1)])
    text = (f'<text x="640" y="250" {TITLE_FONT} font-size="210" text-anchor="middle" fill="url(#lg)" '
            f'stroke="{P["walnut_dark"]}" stroke-width="8" paint-order="stroke" filter="url(#sh)">Tarvik</text>'
            f'<path d="M380 292 L900 292" stroke="{P["rim"]}" stroke-width="4" stroke-linecap="round"/>'
            + "".join(suit_centered(s, 500 + i * 94, 330, 34, SUIT_COLOUR[s] if s < 3 else P["cream"]) for i, s in enumerate((1, 2, 3, 4))))
    return document(W, H, cards + text, defs)


def app_icon(size):
    defs = (linear("ig", P["felt"], P["felt_dark"]) + shadow("msh", 2, 4, 3, 0.45) + shadow("sh", 0, 4, 5, 0.4))
    k = size / 256
    body = (f'<g transform="scale({k})"><rect x="12" y="12" width="232" height="232" rx="52" fill="url(#ig)" stroke="{P["amber"]}" stroke-width="6"/>'
            + fan(128, 86, 86, [("A", 4), ("K", 2), ("T", 1)]).replace(">T<", ">10<") + "</g>")
    return document(size, size, body, defs)


def suit_sign(s):
    defs = linear("sg", lighten(SUIT_COLOUR[s] if s < 3 else "#4A4442", 0.2), SUIT_COLOUR[s]) + shadow("sh", 3, 4, 3, 0.4)
    edge = f'stroke="{P["cream"]}" stroke-width="5"'
    return document(128, 128, f'<g filter="url(#sh)">{suit_centered(s, 64, 64, 104, "url(#sg)", extra=edge)}</g>', defs)


def items():
    out = [("items/key", 256, 256, key), ("items/crystal", 256, 256, crystal),
           ("items/chest", 320, 320, lambda: chest(False)), ("items/chest-open", 320, 320, lambda: chest(True)),
           ("items/key-badge", 192, 128, lambda: key_badge(True)), ("items/key-badge-empty", 192, 128, lambda: key_badge(False)),
           ("items/tea", 256, 256, tea), ("items/biscuit", 256, 256, biscuit),
           ("backgrounds/walnut", 1920, 1080, walnut), ("backgrounds/felt", 1920, 1080, felt),
           ("logo", 1024, 384, logo), ("app/tarvik", 256, 256, lambda: app_icon(256)), ("app/tarvik-512", 512, 512, lambda: app_icon(512))]
    for n in CUPS:
        out.append((f"cups/{n}", 256, 256, lambda n=n: cup(n, True)))
        out.append((f"cups/off/{n}", 256, 256, lambda n=n: cup(n, False)))
    for n in range(1, len(DIVISIONS) + 1):
        out.append((f"divisions/{n}", 256, 256, lambda n=n: division(n)))
    for n in (1, 2, 3, 4):
        out.append((f"gadgets/{n}", 256, 256, lambda n=n: gadget(n)))
        out.append((f"gadgets/off/{n}", 256, 256, lambda n=n: gadget(n, False)))
        out.append((f"suits/{n}", 128, 128, lambda n=n: suit_sign(n)))
    return out
