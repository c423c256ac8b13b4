"""Interface icons (cream glyphs, 128 px) and the menus' small pieces: panels, buttons, frames, markers."""

import math

from svg import PALETTE, document, linear, shadow, star_path, suit_centered, FONT, TITLE_FONT

P = PALETTE
S = 128


def _person(cx, cy, k=1.0):
    return (f'<circle cx="{cx}" cy="{cy - 22 * k}" r="{18 * k}"/>'
            f'<path d="M{cx - 34 * k} {cy + 38 * k} Q{cx - 34 * k} {cy + 2 * k} {cx} {cy + 2 * k} Q{cx + 34 * k} {cy + 2 * k} {cx + 34 * k} {cy + 38 * k}Z"/>')


def _gear():
    pts = []
    for i in range(16):
        r = 50 if i % 2 == 0 else 38
        for j in (-1, 1):
            a = math.radians(i * 22.5 + j * 7)
            pts.append(f"{64 + r * math.cos(a):.1f},{64 + r * math.sin(a):.1f}")
    return f'<path d="M{" L".join(pts)}Z M64 46 A18 18 0 1 0 64.01 46Z" fill-rule="evenodd"/>'


SPEAKER = '<path d="M18 48 L40 48 L66 24 L66 104 L40 80 L18 80Z"/>'
NOTE = '<path d="M50 22 L104 12 L104 84 A16 13 0 1 1 92 72 L92 34 L62 40 L62 94 A16 13 0 1 1 50 82Z"/>'
SLASH = f'<path d="M18 110 L110 18" stroke="{P["red"]}" stroke-width="12" stroke-linecap="round"/>'
def line(width=13):
    return f'fill="none" stroke="url(#ig)" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


LINE = line()

GLYPHS = {
    "settings": _gear(),
    "sound": SPEAKER + f'<path d="M80 44 Q92 64 80 84 M92 30 Q114 64 92 98" {LINE}/>',
    "sound-off": SPEAKER + SLASH,
    "music": NOTE,
    "music-off": NOTE + SLASH,
    "back": f'<path d="M76 22 L34 64 L76 106" {line(16)}/>',
    "close": f'<path d="M30 30 L98 98 M98 30 L30 98" {line(16)}/>',
    "undo": f'<path d="M40 54 Q62 30 88 42 Q112 56 102 84 Q94 104 66 104" {LINE}/><path d="M18 56 L50 28 L56 68Z"/>',
    "hint": ('<path d="M64 12 A36 36 0 0 1 86 76 L84 92 L44 92 L42 76 A36 36 0 0 1 64 12Z"/>'
             '<rect x="46" y="98" width="36" height="10" rx="4"/><rect x="52" y="112" width="24" height="8" rx="4"/>'),
    "profile": _person(64, 60, 1.3),
    "leaderboard": '<rect x="14" y="60" width="30" height="54" rx="4"/><rect x="49" y="34" width="30" height="80" rx="4"/>'
                   '<rect x="84" y="76" width="30" height="38" rx="4"/>' + f'<path d="{star_path(64, 18, 12, 5)}"/>',
    "friends": _person(44, 62, 1.0) + _person(86, 56, 1.05),
    "info": '<circle cx="64" cy="28" r="11"/><rect x="52" y="48" width="24" height="66" rx="8"/>',
    "lock": f'<path d="M40 58 L40 42 A24 24 0 0 1 88 42 L88 58" {LINE}/><rect x="26" y="56" width="76" height="60" rx="12"/>',
    "tick": f'<path d="M22 66 L52 96 L108 32" {line(18)}/>',
    "star": f'<path d="{star_path(64, 68, 56, 24)}"/>',
    "plus": f'<path d="M64 22 L64 106 M22 64 L106 64" {line(18)}/>',
    "play": '<path d="M36 18 L108 64 L36 110Z" stroke-linejoin="round"/>',
    "chat": '<path d="M16 28 Q16 14 30 14 L98 14 Q112 14 112 28 L112 78 Q112 92 98 92 L56 92 L30 114 L34 92 L30 92 Q16 92 16 78Z"/>',
    "store": f'<path d="M46 44 L46 34 A18 18 0 0 1 82 34 L82 44" {line(9)}/><path d="M22 40 L106 40 L98 114 L30 114Z"/>',
    "refresh": f'<path d="M100 64 A36 36 0 1 1 84 34" {LINE}/><path d="M72 14 L106 22 L90 52Z"/>',
    "exit": f'<path d="M60 20 L24 20 L24 108 L60 108" {LINE}/><path d="M52 64 L104 64 M84 42 L106 64 L84 86" {LINE}/>',
    "timer": f'<circle cx="64" cy="72" r="42" {line(11)}/><path d="M64 72 L64 46 M52 14 L76 14 M64 14 L64 28" {line(10)}/>',
    "cards": (f'<g transform="rotate(-14 64 64)"><rect x="22" y="24" width="54" height="76" rx="8"/></g>'
              f'<g transform="rotate(10 64 64)"><rect x="54" y="28" width="54" height="76" rx="8" stroke="{P["panel"]}" stroke-width="5"/></g>'),
    "trophy": ('<path d="M30 16 L98 16 Q100 74 64 86 Q28 74 30 16Z"/><rect x="56" y="84" width="16" height="18"/><rect x="36" y="102" width="56" height="14" rx="4"/>'
               f'<path d="M32 26 Q10 26 14 48 Q18 64 38 66 M96 26 Q118 26 114 48 Q110 64 90 66" {line(8)}/>'),
    "mail": f'<rect x="14" y="28" width="100" height="72" rx="10"/><path d="M18 34 L64 70 L110 34" fill="none" stroke="{P["panel"]}" stroke-width="7"/>',
    "share": '<circle cx="96" cy="28" r="16"/><circle cx="32" cy="64" r="16"/><circle cx="96" cy="100" r="16"/>'
             f'<path d="M96 28 L32 64 L96 100" {line(8)}/>',
    "gadget": '<path d="M70 10 L30 72 L60 72 L52 118 L98 50 L66 50Z" stroke-linejoin="round"/>',
    "keys": '<circle cx="36" cy="64" r="24"/><rect x="52" y="56" width="62" height="16" rx="4"/><rect x="90" y="66" width="12" height="24"/>'
            f'<circle cx="36" cy="64" r="9" fill="{P["panel"]}"/>',
    "crystals": '<path d="M22 46 L42 18 L86 18 L106 46 L64 112Z"/>',
    "companion": '<ellipse cx="64" cy="84" rx="40" ry="32"/><circle cx="64" cy="44" r="26"/><path d="M42 30 L36 6 L56 22Z M86 30 L92 6 L72 22Z"/>',
    "question": f'<path d="M40 44 Q40 16 66 16 Q92 16 92 40 Q92 56 70 66 L66 80" {line(16)}/><circle cx="66" cy="104" r="11"/>',
    "rules": '<rect x="24" y="12" width="80" height="104" rx="10"/>'
             + "".join(f'<rect x="38" y="{30 + i * 20}" width="{52 - (i % 2) * 14}" height="8" rx="4" fill="{P["panel"]}"/>' for i in range(4)),
    "deal": '<rect x="14" y="40" width="48" height="68" rx="8"/>' + f'<path d="M72 66 L110 66 M92 48 L110 66 L92 84" {LINE}/>',
}


def icon(name):
    defs = linear("ig", "#FFFDF6", "#E3D3B4") + shadow("sh", 3, 4, 3, 0.45)
    return document(S, S, f'<g fill="url(#ig)" filter="url(#sh)">{GLYPHS[name]}</g>', defs)


def panel():
    """A 9-slice panel: corners of 32 px, the middle stretches."""
    defs = linear("pg", "#47342488", P["panel"]) + linear("pg", "#47342A", P["panel"]) + shadow("sh", 3, 5, 4, 0.45)
    return document(128, 128, f'<rect x="8" y="6" width="112" height="112" rx="24" fill="url(#pg)" stroke="{P["rim"]}" stroke-width="4" filter="url(#sh)"/>', defs)


def button(kind):
    """A 9-slice button, corners of 40 px: amber for the main action, wood for the others, pressed darker."""
    tops = {"amber": ("#FFD54A", P["amber_deep"], "#B36B00"), "wood": (P["walnut_light"], P["walnut"], P["walnut_dark"]),
            "pressed": (P["amber_deep"], "#D97F00", "#8A5200"), "grey": ("#8C7F72", "#5E544A", "#3A332D")}[kind]
    defs = linear("bg", tops[0], tops[1]) + shadow("sh", 2, 4, 3, 0.45)
    return document(160, 96, f'<rect x="6" y="6" width="148" height="80" rx="36" fill="url(#bg)" stroke="{tops[2]}" stroke-width="4" filter="url(#sh)"/>'
                    f'<path d="M30 18 L130 18" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.35"/>', defs)


def bubble():
    defs = linear("bg", "#FFFFFF", P["cream"]) + shadow("sh", 3, 4, 3, 0.4)
    return document(256, 192, f'<path d="M24 12 L232 12 Q248 12 248 28 L248 128 Q248 144 232 144 L92 144 L44 184 L56 144 L24 144 Q8 144 8 128 L8 28 Q8 12 24 12Z" '
                    f'fill="url(#bg)" stroke="{P["rim"]}" stroke-width="3" filter="url(#sh)"/>', defs)


def card_glow():
    defs = ('<filter id="blur" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="4"/></filter>'
            + linear("gg", "#FFE27A", P["amber_deep"]))
    return document(256, 352, '<rect x="6" y="6" width="244" height="340" rx="18" fill="none" stroke="url(#gg)" stroke-width="8" filter="url(#blur)"/>'
                    f'<rect x="8" y="8" width="240" height="336" rx="16" fill="none" stroke="{P["amber"]}" stroke-width="4"/>', defs)


def card_slot():
    defs = linear("sg", "#FFFFFF22", "#00000022")
    return document(256, 352, f'<rect x="10" y="10" width="236" height="332" rx="16" fill="url(#sg)" stroke="{P["cream"]}" stroke-width="4" '
                    'stroke-dasharray="16 10" opacity="0.5"/>', defs)


def frame(selected):
    defs = linear("fg", "#FFE27A" if selected else P["rim"], P["amber_deep"] if selected else "#8C7458") + shadow("sh", 2, 3, 3, 0.4)
    return document(336, 256, f'<rect x="6" y="6" width="324" height="244" rx="28" fill="none" stroke="url(#fg)" stroke-width="{10 if selected else 6}" filter="url(#sh)"/>', defs)


def digit(n):
    defs = linear("dg", "#FFE27A", P["amber_deep"]) + shadow("sh", 3, 5, 3, 0.45)
    people = "".join(f'<g fill="{P["walnut_dark"]}" opacity="0.85">{_person(64 + (i - (n - 1) / 2) * 26, 150, 0.42)}</g>' for i in range(n))
    return document(128, 176, f'<g filter="url(#sh)"><circle cx="64" cy="64" r="56" fill="url(#dg)" stroke="{P["walnut_dark"]}" stroke-width="4"/>'
                    f'<text x="64" y="90" {TITLE_FONT} font-size="76" text-anchor="middle" fill="{P["walnut_dark"]}">{n}</text>{people}</g>', defs)


def diff_marker(n):
    colours = {1: P["red"], 2: P["amber_deep"], 3: P["felt"], 4: "#2F5E8C"}
    defs = linear("mg", colours[n], colours[n]) + shadow("sh", 2, 3, 3, 0.4)
    return document(160, 64, f'<rect x="4" y="4" width="152" height="56" rx="28" fill="url(#mg)" stroke="{P["cream"]}" stroke-width="3" filter="url(#sh)"/>', defs)


def checkbox(on):
    defs = linear("cg", "#5A4230", P["panel"]) + shadow("sh", 2, 3, 2, 0.4)
    tick = f'<path d="M20 34 L30 44 L48 20" fill="none" stroke="{P["amber"]}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>' if on else ""
    return document(64, 64, f'<g filter="url(#sh)"><rect x="6" y="6" width="52" height="52" rx="12" fill="url(#cg)" stroke="{P["rim"]}" stroke-width="3"/>{tick}</g>', defs)


def gauge(fill):
    defs = linear("gg", "#FFE27A", P["amber_deep"]) if fill else linear("gg", "#2A1E16", "#46342A")
    return document(64, 32, f'<rect x="2" y="2" width="60" height="28" rx="14" fill="url(#gg)" stroke="{P["rim"] if not fill else "#B36B00"}" stroke-width="2"/>', defs)


def items():
    out = [(f"icons/{n}", S, S, lambda n=n: icon(n)) for n in GLYPHS]
    out += [("ui/panel", 128, 128, panel), ("ui/bubble", 256, 192, bubble), ("ui/card-glow", 256, 352, card_glow),
            ("ui/card-slot", 256, 352, card_slot), ("ui/frame", 336, 256, lambda: frame(False)),
            ("ui/frame-selected", 336, 256, lambda: frame(True)), ("ui/checkbox", 64, 64, lambda: checkbox(False)),
            ("ui/checkbox-on", 64, 64, lambda: checkbox(True)), ("ui/gauge", 64, 32, lambda: gauge(False)),
            ("ui/gauge-fill", 64, 32, lambda: gauge(True))]
    out += [(f"ui/button-{k}", 160, 96, lambda k=k: button(k)) for k in ("amber", "wood", "pressed", "grey")]
    out += [(f"ui/players-{n}", 128, 176, lambda n=n: digit(n)) for n in (2, 3, 4)]
    out += [(f"ui/diff-{n}", 160, 64, lambda n=n: diff_marker(n)) for n in (1, 2, 3, 4)]
    return out
