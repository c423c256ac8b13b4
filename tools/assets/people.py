"""Avatars and smiles, drawn from small parameter tables."""

from svg import PALETTE, document, linear, radial, shadow, lighten

A = 256  # avatar side
SKINS = ["#F3D2B3", "#E8B991", "#C98E63", "#9C6644", "#F0C9A0", "#7A4A2E"]

# skin, hair colour, hair style, shirt, background, extra
AVATARS = [
    (0, "#6B4629", "short", "#C62F2F", "#22664F", "none"),
    (1, "#2B1D14", "long", "#2F5E8C", "#6B4629", "earrings"),
    (2, "#1E1B1A", "curly", "#FF9900", "#17493B", "glasses"),
    (3, "#1E1B1A", "bun", "#22664F", "#C4A787", "none"),
    (4, "#D9A441", "long", "#7A3B6E", "#2F5E8C", "bow"),
    (5, "#2B1D14", "bald", "#3A2A1E", "#FF9900", "beard"),
    (0, "#A0622D", "cap", "#2F5E8C", "#C62F2F", "none"),
    (1, "#D9D2C5", "short", "#6B4629", "#5FD0E6", "glasses"),
    (2, "#4A3020", "bun", "#C62F2F", "#22664F", "earrings"),
    (4, "#C0392B", "curly", "#17493B", "#FFC000", "none"),
    (3, "#2B1D14", "short", "#FF9900", "#7A3B6E", "beard"),
    (5, "#1E1B1A", "long", "#5FD0E6", "#4A3020", "none"),
    (0, "#E8D28A", "cap", "#22664F", "#2F5E8C", "scarf"),
    (1, "#7F868C", "bald", "#7A3B6E", "#17493B", "glasses"),
    (2, "#6B4629", "long", "#FFC000", "#C62F2F", "bow"),
    (4, "#2B1D14", "short", "#1F8A96", "#6B4629", "scarf"),
]


def avatar(n):
    skin_i, hair, style, shirt, bg, extra = AVATARS[n - 1]
    skin = SKINS[skin_i]
    dark = lighten(skin, -0.22)
    defs = (linear("abg", lighten(bg, 0.25), lighten(bg, -0.25)) + shadow("ash", 3, 4, 4, 0.35)
            + f'<clipPath id="aclip"><rect x="8" y="8" width="240" height="240" rx="44"/></clipPath>')
    cx = 128
    p = [f'<rect x="8" y="8" width="240" height="240" rx="44" fill="url(#abg)"/>']
    g = []
    if style == "long":
        g.append(f'<path d="M70 110 Q60 200 78 236 L178 236 Q196 200 186 110 Q128 40 70 110Z" fill="{hair}"/>')
    # Shoulders and neck.
    g.append(f'<path d="M40 260 Q44 196 100 186 L156 186 Q212 196 216 260Z" fill="{shirt}"/>')
    g.append(f'<path d="M108 186 L128 212 L148 186" fill="{lighten(shirt, -0.25)}"/>')
    g.append(f'<rect x="112" y="160" width="32" height="32" rx="6" fill="{dark}"/>')
    if extra == "scarf":
        g.append(f'<path d="M96 184 Q128 204 160 184 L166 198 Q128 222 90 198Z" fill="{PALETTE["amber"]}"/>'
                 f'<path d="M140 200 L150 236 L132 236 L128 204Z" fill="{PALETTE["amber_deep"]}"/>')
    # Ears and head.
    g.append(f'<ellipse cx="{cx - 46}" cy="120" rx="10" ry="14" fill="{dark}"/><ellipse cx="{cx + 46}" cy="120" rx="10" ry="14" fill="{dark}"/>')
    g.append(f'<ellipse cx="{cx}" cy="116" rx="46" ry="54" fill="{skin}"/>')
    if extra == "earrings":
        g.append(f'<circle cx="{cx - 47}" cy="138" r="5" fill="{PALETTE["amber"]}"/><circle cx="{cx + 47}" cy="138" r="5" fill="{PALETTE["amber"]}"/>')
    # Hair on top.
    if style == "short":
        g.append(f'<path d="M80 112 Q76 58 128 56 Q182 58 176 112 Q170 84 150 80 Q122 92 96 82 Q84 92 80 112Z" fill="{hair}"/>')
    elif style == "long":
        g.append(f'<path d="M78 120 Q74 56 128 56 Q182 56 178 120 Q170 80 128 78 Q100 80 78 120Z" fill="{hair}"/>')
    elif style == "curly":
        for x, y, r in ((86, 86, 20), (104, 68, 22), (128, 62, 22), (152, 68, 22), (170, 86, 20), (80, 108, 14), (176, 108, 14)):
            g.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{hair}"/>')
    elif style == "bun":
        g.append(f'<circle cx="{cx}" cy="50" r="22" fill="{hair}"/>')
        g.append(f'<path d="M80 110 Q78 60 128 62 Q178 60 176 110 Q164 80 128 80 Q92 80 80 110Z" fill="{hair}"/>')
    elif style == "cap":
        g.append(f'<path d="M78 100 Q80 52 128 52 Q176 52 178 100Z" fill="{shirt}"/>'
                 f'<path d="M120 98 Q170 92 204 104 Q172 112 120 108Z" fill="{lighten(shirt, -0.3)}"/>'
                 f'<circle cx="{cx}" cy="54" r="6" fill="{PALETTE["cream"]}"/>'
                 f'<path d="M80 104 Q82 118 86 124 L90 104Z" fill="{hair}"/>')
    elif style == "bald":
        g.append(f'<path d="M80 118 Q78 100 86 96 L90 124Z M176 118 Q178 100 170 96 L166 124Z" fill="{hair}"/>'
                 f'<ellipse cx="112" cy="80" rx="14" ry="7" fill="#FFFFFF" opacity="0.25"/>')
    if extra == "bow":
        g.append(f'<path d="M150 66 L176 52 L178 82Z M150 66 L130 48 L128 78Z" fill="{PALETTE["red"]}"/><circle cx="152" cy="66" r="6" fill="{PALETTE["red"]}"/>')
    # Face.
    eye = PALETTE["black"]
    g.append(f'<ellipse cx="{cx - 17}" cy="118" rx="5" ry="6.5" fill="{eye}"/><ellipse cx="{cx + 17}" cy="118" rx="5" ry="6.5" fill="{eye}"/>')
    g.append(f'<circle cx="{cx - 15}" cy="116" r="1.8" fill="#FFFFFF"/><circle cx="{cx + 19}" cy="116" r="1.8" fill="#FFFFFF"/>')
    brow = lighten(hair, -0.3) if style != "bald" else "#4A3020"
    g.append(f'<path d="M{cx - 27} 104 Q{cx - 17} 98 {cx - 8} 103 M{cx + 8} 103 Q{cx + 17} 98 {cx + 27} 104" stroke="{brow}" '
             f'stroke-width="4" fill="none" stroke-linecap="round"/>')
    g.append(f'<path d="M{cx} 124 Q{cx - 5} 136 {cx + 2} 138" stroke="{lighten(skin, -0.35)}" stroke-width="3" fill="none" stroke-linecap="round"/>')
    g.append(f'<circle cx="{cx - 30}" cy="138" r="8" fill="#E9968A" opacity="0.45"/><circle cx="{cx + 30}" cy="138" r="8" fill="#E9968A" opacity="0.45"/>')
    if extra == "beard":
        g.append(f'<path d="M84 128 Q86 176 128 178 Q170 176 172 128 Q160 150 128 148 Q96 150 84 128Z" fill="{hair if hair != "#2B1D14" else "#4A3020"}"/>')
        g.append(f'<path d="M116 156 Q128 162 140 156" stroke="{PALETTE["cream"]}" stroke-width="3" fill="none" stroke-linecap="round"/>')
    else:
        g.append(f'<path d="M{cx - 14} 150 Q{cx} 160 {cx + 14} 150" stroke="#9E3B32" stroke-width="4" fill="none" stroke-linecap="round"/>')
    if extra == "glasses":
        g.append(f'<g fill="none" stroke="{PALETTE["black"]}" stroke-width="3.5"><circle cx="{cx - 18}" cy="118" r="14"/>'
                 f'<circle cx="{cx + 18}" cy="118" r="14"/><path d="M{cx - 4} 116 Q{cx} 112 {cx + 4} 116 M{cx - 32} 114 L{cx - 46} 110 M{cx + 32} 114 L{cx + 46} 110"/></g>')
    p.append(f'<g clip-path="url(#aclip)"><g filter="url(#ash)">{"".join(g)}</g></g>')
    p.append(f'<rect x="8" y="8" width="240" height="240" rx="44" fill="none" stroke="{PALETTE["rim"]}" stroke-width="4"/>')
    return document(A, A, "".join(p), defs)


S = 256
SMILES = ["happy", "laugh", "wink", "sad", "angry", "surprised", "cool", "love", "thinking", "sleepy", "tongue", "cry"]


def smile(n):
    kind = SMILES[n - 1]
    amber, deep, ink = PALETTE["amber"], PALETTE["amber_deep"], "#4A3020"
    face_top = "#FF6B4A" if kind == "angry" else "#FFE27A"
    face_bottom = "#D9482E" if kind == "angry" else deep
    defs = radial("sface", face_top, face_bottom, 0.35, 0.3, 0.85) + shadow("ssh", 4, 6, 5, 0.35)
    cx = cy = 128
    f = [f'<circle cx="{cx}" cy="{cy}" r="108" fill="url(#sface)" filter="url(#ssh)"/>']
    stroke = f'stroke="{ink}" stroke-width="9" fill="none" stroke-linecap="round" stroke-linejoin="round"'
    def eyes(r=11):
        return f'<ellipse cx="92" cy="104" rx="{r}" ry="{r * 1.3}" fill="{ink}"/><ellipse cx="164" cy="104" rx="{r}" ry="{r * 1.3}" fill="{ink}"/>'
    if kind == "happy":
        f += [eyes(), f'<path d="M78 150 Q128 200 178 150" {stroke}/>']
    elif kind == "laugh":
        f += [f'<path d="M76 106 Q92 88 108 106 M148 106 Q164 88 180 106" {stroke}/>',
              f'<path d="M72 140 Q128 142 184 140 Q176 204 128 206 Q80 204 72 140Z" fill="{ink}"/>',
              f'<path d="M96 184 Q128 170 160 184 Q146 200 128 200 Q110 200 96 184Z" fill="#E25B5B"/>']
    elif kind == "wink":
        f += [f'<ellipse cx="92" cy="104" rx="11" ry="14" fill="{ink}"/><path d="M150 106 Q164 96 180 106" {stroke}/>',
              f'<path d="M84 152 Q128 190 172 146" {stroke}/>']
    elif kind == "sad":
        f += [eyes(10), f'<path d="M72 84 L104 76 M152 76 L184 84" {stroke}/>', f'<path d="M88 176 Q128 140 168 176" {stroke}/>']
    elif kind == "angry":
        f += [eyes(10), f'<path d="M70 78 L110 94 M146 94 L186 78" {stroke}/>', f'<path d="M90 172 Q128 150 166 172" {stroke}/>']
    elif kind == "surprised":
        f += [f'<circle cx="92" cy="100" r="16" fill="#FFFFFF" stroke="{ink}" stroke-width="6"/><circle cx="92" cy="102" r="7" fill="{ink}"/>'
              f'<circle cx="164" cy="100" r="16" fill="#FFFFFF" stroke="{ink}" stroke-width="6"/><circle cx="164" cy="102" r="7" fill="{ink}"/>',
              f'<ellipse cx="128" cy="166" rx="20" ry="26" fill="{ink}"/>']
    elif kind == "cool":
        f += [f'<path d="M58 92 L198 92 L192 104 Q186 132 156 132 Q136 132 132 106 L124 106 Q120 132 100 132 Q70 132 64 104Z" fill="{PALETTE["black"]}"/>',
              f'<path d="M78 100 L96 100" stroke="#FFFFFF" stroke-width="5" opacity="0.5" stroke-linecap="round"/>',
              f'<path d="M92 164 Q134 184 170 152" {stroke}/>']
    elif kind == "love":
        heart = "M0 12 C-14 0 -22 -8 -22 -16 C-22 -24 -14 -28 -8 -28 C-4 -28 -1 -25 0 -22 C1 -25 4 -28 8 -28 C14 -28 22 -24 22 -16 C22 -8 14 0 0 12Z"
        f += [f'<path transform="translate(92 112) scale(1.2)" d="{heart}" fill="{PALETTE["red"]}"/>',
              f'<path transform="translate(164 112) scale(1.2)" d="{heart}" fill="{PALETTE["red"]}"/>',
              f'<path d="M84 156 Q128 196 172 156" {stroke}/>']
    elif kind == "thinking":
        f += [eyes(10), f'<path d="M70 80 L106 88 M152 74 Q166 66 184 76" {stroke}/>', f'<path d="M100 168 L156 160" {stroke}/>',
              f'<path d="M140 214 Q150 180 176 176 Q196 176 190 192 Q180 206 160 214Z" fill="{deep}" stroke="{ink}" stroke-width="5"/>']
    elif kind == "sleepy":
        f += [f'<path d="M76 108 Q92 118 108 108 M148 108 Q164 118 180 108" {stroke}/>', f'<ellipse cx="128" cy="168" rx="14" ry="10" fill="{ink}"/>',
              f'<text x="172" y="80" font-family="PT Sans" font-weight="bold" font-size="44" fill="{PALETTE["cream"]}" stroke="{ink}" stroke-width="3">z</text>',
              f'<text x="200" y="52" font-family="PT Sans" font-weight="bold" font-size="30" fill="{PALETTE["cream"]}" stroke="{ink}" stroke-width="2.5">z</text>']
    elif kind == "tongue":
        f += [eyes(), f'<path d="M80 148 Q128 176 176 148" {stroke}/>',
              f'<path d="M112 160 Q110 198 128 200 Q146 198 144 160Z" fill="#E25B5B" stroke="{ink}" stroke-width="5"/>']
    elif kind == "cry":
        f += [f'<path d="M76 104 Q92 96 108 104 M148 104 Q164 96 180 104" {stroke}/>', f'<path d="M90 176 Q128 146 166 176" {stroke}/>',
              f'<path d="M90 116 Q80 140 84 150 Q92 160 100 150 Q104 140 90 116Z" fill="{PALETTE["crystal"]}"/>',
              f'<path d="M166 116 Q156 140 160 150 Q168 160 176 150 Q180 140 166 116Z" fill="{PALETTE["crystal"]}"/>']
    f.append('<ellipse cx="86" cy="58" rx="26" ry="14" fill="#FFFFFF" opacity="0.35" transform="rotate(-28 86 58)"/>')
    return document(S, S, "".join(f), defs)


def items():
    out = [(f"avatars/{n}", A, A, lambda n=n: avatar(n)) for n in range(1, len(AVATARS) + 1)]
    out += [(f"smiles/{n}", S, S, lambda n=n: smile(n)) for n in range(1, len(SMILES) + 1)]
    return out
