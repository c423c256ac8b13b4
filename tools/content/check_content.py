#!/usr/bin/env python3
"""Checks the built content and text databases against what the game expects of them.

  check_content.py --content DB --texts DB --variables TOML [--assets DIR --sources DIR]
                                                          check the shipped data
  ... --faults                                            break copies of the data in known ways;
                                                          each must be caught

The checks: the quest ladder can be climbed (every quest type used, each quest's game open at its
level, counts that the way a type is reported can reach, quests that need the server at the end),
the catalogues that are drawn by id run from 1 without gaps, every content row has its text, every
text is filled in English and in Russian with the same placeholders, every text key the interface
looks up exists, and every declared player variable has a sound default. With the built asset folder
(--assets) and the code (--sources): every picture, companion model, sound, tune and text key that a
content row, the shipped settings or the code names is among the built assets. With the game's fonts
(--fonts): every character of every text, in both languages, and of every text the code spells out, has a
glyph in each of them.
"""

import argparse
import copy as copy_module
import os
import json
import re
import sqlite3
import struct
import sys
import tomllib

# Quest types (the `type` of an `achievements` row).
ALL_QUEST_TYPES = set(range(1, 22))
TABLE_TYPES = set(range(4, 12))  # observed by the card table; filtered by game_type and difficulty
ZERO_VALUE_TYPES = {8, 10, 11}  # reported with the value 0: only a count of 0 can be reached
SERVER_TYPES = {14, 15}  # an online win, an accepted name or registration
SERVER_QUESTS_WITHIN_LAST = 5
MIN_LEVELS = 40

# Decks by variant name: (copies, first rank). Ranks are numbered 2 (two) to 14 (ace).
DECKS = {"type-bolshoi": (2, 6), "type-104": (2, 2), "type-52": (1, 2), "type-dvorovy": (1, 11)}
DEFAULT_DECK = (1, 6)
HAND_SIZE = 6

# Generic keys the interface looks up by name.
INTERFACE_KEYS = [
    "take", "pass_phrase", "devil", "expert", "advanced", "noob", "from", "current_level_text",
    "2_players", "4_players", "with_friends", "games_var1", "days", "final", "semifinal", "quarter_final",
    "daily_cup", "weekly_cup", "royal_cup", "game_created_by", "code", "nick_change", "registration",
    "joker_cup", "solitaire_cup", "you_relegated", "you_staying", "you_advancing", "division_up_note",
    "division_cup_desc", "rate_tittle", "rate_tittle2", "rate_button", "rate_send", "daily_tournament",
    "tournament_started", "daily_notification_title", "daily_notification", "daily_high_score",
    "weekly_high_score", "high_score", "new_daily_high_score_set", "new_weekly_high_score_set",
    "new_global_high_score_set", "combo", "settings",
] + [f"rate_answer{i}" for i in range(1, 6)] + [f"division{i}" for i in range(1, 11)]
DIFFICULTY_DETAILS = ["_devil_details", "_expert_details", "_advance_details", "_noob_details"]
# The four difficulty descriptions are looked up under these prefixes besides the solitaires' own.
DETAIL_PREFIXES = ["tarvik", "blocks"]

# Placeholders and tags that the code fills in or rewrites; both languages must keep them.
MARKS = re.compile(r"@@\d|<[^>]*>")
LATIN = re.compile(r"[A-Za-z]")
CYRILLIC = re.compile(r"[А-Яа-яЁё]")

# Text table -> the content table whose rows it translates.
ROW_TEXTS = {
    "Gadgets": "gadgets", "Phrases": "phrases", "Bot_groups": "bot_groups", "Single_games": "single_games",
    "other_games": "other_games", "solitaires": "solitaires", "achievements": "achievements",
}
DRAWN_BY_ID = ["avatars", "covers", "smiles", "phrases", "gadgets", "bot_groups", "achievements"]
# Each catalogue's pictures, in their folders of the built images.
PICTURES = {"avatars": ["avatars"], "covers": ["covers"], "smiles": ["smiles"], "gadgets": ["gadgets", "gadgets/off"],
            "single_games": ["game-types"], "solitaires": ["game-types"], "other_games": ["game-types"]}
COMPANION_STATES = ["Idle", "Joy", "Sad", "Aggression"]
COMPANION_CAMERAS = ["CompanionGameLeft", "CompanionGameRight", "CompanionMenuProfile"]
MIN_TUNES, MIN_TUNE_SECONDS = 3, 60
# What the code names by a whole literal: a picture under one of the built folders, a sound it plays, a
# text it looks up.
PICTURE_FOLDERS = sorted(set(f.split("/")[0] for fs in PICTURES.values() for f in fs) |
                         {"app", "backgrounds", "cups", "divisions", "icons", "items", "kit", "suits", "ui"})
CODE_PICTURE = re.compile(r'"((?:%s)/[A-Za-z0-9_/-]*[A-Za-z0-9_])"' % "|".join(map(re.escape, PICTURE_FOLDERS)))
CODE_SOUND = re.compile(r'\b(?:PlaySound|PlayOneShot|PlayLoopSound|StopLoopSound)\(\s*"([^"\\]+)"')
# A caption with its English fallback: Caption("key", "English").
CODE_CAPTION = re.compile(r'\bCaption\(\s*"([^"\\]+)"\s*,')
# Lists of text keys: "const char* captions[] = {...}" or "keys[]"; an empty entry is a gap.
CODE_TEXT_LIST = re.compile(r'const char\*\s*(?:captions|keys)\[\]\s*=\s*\{([^}]*)\}')
CODE_TEXT = re.compile(r'(?:(?:\bT|\bGetText|(?:::|\.)Text|Localizator>)\(|\bText\(\s*world\s*,)\s*"([^"\\]+)"\s*\)')

# Declared player variables: name -> "number" or "text".
NUMBER_KEYS = (
    "id registered is_authorized level level_progress keys crystals chest_open current_avatar current_cover "
    "current_gadget current_companion diff_level diff_2048 diff_blocks joker_progress solitaire_progress "
    "online_tournament_wins online_games online_wins cups1 cups2 cups3 online2 online4 onlinetotal division "
    "division_games division_wins division_threshold1 division_threshold2 division_threshold3 position_2048 "
    "leader_2048 cup_current cup_stage cup_end position_blocks leader_blocks sound_state highlight_cards "
    "bot_replicas last_single_tab last_selected_other starter_bonus adid_sent game_rate left_review "
    "repeat_reward_video high_score high_score_block").split()
NUMBER_KEYS += [f"{kind}{k}_{game}" for kind in ("position", "leader") for k in range(1, 5)
                for game in ("2048", "blocks")]
TEXT_KEYS = ["username", "last_daily_bonus", "cups_array", "saved_game", "saved_game_block"]


def rows(conn, table):
    conn.row_factory = sqlite3.Row
    return conn.execute(f'SELECT * FROM "{table}" ORDER BY id').fetchall()


def deck(pic):
    copies, first = DECKS.get(pic, DEFAULT_DECK)
    return copies, range(first, 15)


def check_ladder(content, problems):
    quests = rows(content, "achievements")
    games = {r["id"]: r for r in rows(content, "single_games")}
    solitaires = {r["id"]: r for r in rows(content, "solitaires")}
    others = {r["id"]: r for r in rows(content, "other_games")}
    top = len(quests)
    if top < MIN_LEVELS:
        problems.append(f"the ladder has {top} levels, fewer than {MIN_LEVELS}")
    missing = ALL_QUEST_TYPES - {q["type"] for q in quests}
    if missing:
        problems.append(f"quest types never used: {sorted(missing)}")

    def variant_open(q, variant):
        if variant not in games:
            problems.append(f"quest {q['id']}: no variant {variant}")
        elif games[variant]["level"] > q["id"]:
            problems.append(f"quest {q['id']}: variant {variant} is still locked (opens at {games[variant]['level']})")

    for q in quests:
        qid, kind, number, game, rank, diff = (q["id"], q["type"], q["number"], q["game_type"], q["card_type"],
                                               q["difficulty"])
        if kind not in ALL_QUEST_TYPES:
            problems.append(f"quest {qid}: unknown type {kind}")
            continue
        if kind in SERVER_TYPES and qid <= top - SERVER_QUESTS_WITHIN_LAST:
            problems.append(f"quest {qid}: type {kind} needs the server and comes too early")
        if kind == 13:
            variant_open(q, game)
        elif kind in TABLE_TYPES:
            if game:
                variant_open(q, game)
        elif kind == 17:
            if game not in solitaires:
                problems.append(f"quest {qid}: no solitaire {game}")
            elif solitaires[game]["level"] > qid:
                problems.append(f"quest {qid}: solitaire {game} is still locked")
        elif kind == 21:
            if others.get(1) is None or others[1]["level"] > qid:
                problems.append(f"quest {qid}: 2048 is not open")
        elif game:
            problems.append(f"quest {qid}: type {kind} is not bound to a game, but game_type is {game}")

        if kind == 12:
            if diff not in range(1, 5):
                problems.append(f"quest {qid}: type 12 needs a difficulty 1 to 4, not {diff}")
        elif kind in TABLE_TYPES:
            if diff not in range(0, 5):
                problems.append(f"quest {qid}: difficulty {diff} outside 0 to 4")
        elif diff:
            problems.append(f"quest {qid}: type {kind} ignores the difficulty, but it is {diff}")
        if kind != 4 and rank:
            problems.append(f"quest {qid}: only type 4 uses card_type")

        if kind in ZERO_VALUE_TYPES:
            if number != 0:
                problems.append(f"quest {qid}: type {kind} adds 0, so its count must be 0, not {number}")
        elif number < 1:
            problems.append(f"quest {qid}: a count of {number} completes without the action")
        if kind == 4:
            # The hand must hold `number` cards of the rank at once; a game that does adds the rank.
            decks = [deck(games[game]["pic"])] if game in games else [deck(g["pic"]) for g in games.values()]
            copies = min(c for c, _ in decks) * 4
            if any(rank not in ranks for _, ranks in decks):
                problems.append(f"quest {qid}: rank {rank} is missing from a deck it can be played with")
            if not 1 <= number <= min(copies, HAND_SIZE):
                problems.append(f"quest {qid}: {number} cards of one rank cannot be held at once")
            elif rank < number:
                problems.append(f"quest {qid}: one game adds {rank}, which never reaches {number}")
        if kind == 5 and number > HAND_SIZE:
            problems.append(f"quest {qid}: {number} trumps at once is more than a hand")


def check_catalogues(content, problems):
    for table in DRAWN_BY_ID:
        ids = [r["id"] for r in rows(content, table)]
        if ids != list(range(1, len(ids) + 1)):
            problems.append(f"{table}: ids must run from 1 without gaps, they are {ids}")
    for table in PICTURES:
        pics = [r["pic"] for r in rows(content, table)]
        if len(set(pics)) != len(pics):
            problems.append(f"{table}: pictures must be unique: {pics}")
    avatars = {r["pic"] for r in rows(content, "avatars")}
    groups = rows(content, "bot_groups")
    if len(groups) < 8:
        problems.append(f"bot_groups: {len(groups)} groups, fewer than 8")
    for g in groups:
        for i in (1, 2, 3):
            if g[f"pic_{i}"] not in avatars:
                problems.append(f"bot group {g['id']}: picture '{g[f'pic_{i}']}' is no avatar")
            if not g[f"name_{i}"]:
                problems.append(f"bot group {g['id']}: seat {i} has no name")
    phrases = rows(content, "phrases")
    if len(phrases) < 22:
        problems.append(f"phrases: {len(phrases)} phrases; the table says up to phrase 22")
    companions = {r["id"]: r for r in rows(content, "companions")}
    if len(companions) < 6:
        problems.append(f"companions: {len(companions)}, fewer than 6")
    if 4 not in companions or companions[4]["isfree"] != 1:
        problems.append("companions: number 4 is owned by every player and must exist and be free")
    for c in companions.values():
        if c["price"] < 0 or c["isfree"] not in (0, 1) or not c["pic"]:
            problems.append(f"companion {c['id']}: bad price, free flag or picture")

    games = rows(content, "single_games")
    ids = [g["id"] for g in games]
    if ids != list(range(1, len(ids) + 1)) or len(ids) < 20:
        problems.append(f"single_games: variants 1 to 20 expected, found {ids}")
    pics = [g["pic"] for g in games]
    if len(set(pics)) != len(pics) or any(not p.startswith("type-") for p in pics):
        problems.append("single_games: every pic is a distinct 'type-' name")
    named = {1: "type-perevodnoy", 2: "type-obychniy", 3: "type-bolshoi", 5: "type-dvorovy", 6: "type-52",
             20: "type-104"}
    for g in games:
        if g["id"] in named and g["pic"] != named[g["id"]]:
            problems.append(f"variant {g['id']}: pic must be '{named[g['id']]}', not '{g['pic']}'")
        if g["id"] not in named and (g["pic"] in DECKS or g["pic"] == "type-obychniy"):
            problems.append(f"variant {g['id']}: '{g['pic']}' changes the deck or the transfer rule")
        if (g["level"] == 1) != (g["id"] in (1, 2)):
            problems.append(f"variant {g['id']}: level {g['level']}; only variants 1 and 2 are open at level 1")
    for table, scenes in (("solitaires", {1: "Klondike", 2: "Spider"}), ("other_games", {1: "2048", 2: "PuzzleBlock"})):
        found = {r["id"]: r for r in rows(content, table)}
        for gid, scene in scenes.items():
            if gid not in found or found[gid]["scene"] != scene or found[gid]["level"] != 1:
                problems.append(f"{table} {gid}: must load '{scene}' and be open at level 1")
        for r in found.values():
            if len(r["pic"]) <= 9 or not r["pic"].startswith("type-"):
                problems.append(f"{table} {r['id']}: pic '{r['pic']}' must be 'type-' + a 4-letter tag + a name")


class Assets:
    """What the asset build made: picture resources (from the manifest), sounds, tunes with their lengths,
    companion models. Plain sets and dicts, so that a fault can be made by taking something out."""

    def __init__(self, folder):
        self.images = set()
        with open(os.path.join(folder, "images.txt"), encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    path = line.split()[0]
                    self.images.add(path[len("images/"):-len(".png")])
        self.sounds = {n[:-4] for n in os.listdir(os.path.join(folder, "sounds")) if n.endswith(".ogg")}
        self.music = {n[:-4]: ogg_seconds(os.path.join(folder, "music", n))
                      for n in os.listdir(os.path.join(folder, "music")) if n.endswith(".ogg")}
        self.companions = {}
        for n in os.listdir(os.path.join(folder, "companions")):
            if n.endswith(".json"):
                with open(os.path.join(folder, "companions", n), encoding="utf-8") as f:
                    self.companions[n[:-5]] = json.load(f)
        with open(os.path.join(folder, "settings.toml"), "rb") as f:
            self.settings = tomllib.load(f)


def ogg_seconds(path):
    """The length of an Ogg Vorbis file: the last page's sample position over the rate."""
    with open(path, "rb") as f:
        data = f.read()
    head, last = data.find(b"\x01vorbis"), data.rfind(b"OggS")
    if head < 0 or last < 0:
        return 0.0
    rate = struct.unpack("<I", data[head + 12:head + 16])[0]
    samples = struct.unpack("<q", data[last + 6:last + 14])[0]
    return samples / rate if rate else 0.0


# A universal character name in a C++ literal: the character it stands for is drawn like any other.
UNIVERSAL_NAME = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")
# The labels lay a zero-width space out as nothing, so no font needs it.
NOT_DRAWN = {"\u200b"}


def decoded(literal):
    """A literal with its universal character names written as the characters they name."""
    return UNIVERSAL_NAME.sub(lambda m: chr(int(m.group(1) or m.group(2), 16)), literal)


def string_literals(source):
    """The string literals of C++ source outside comments, each with its offset."""
    at, n = 0, len(source)
    while at < n:
        c = source[at]
        if source.startswith("//", at):
            at = source.find("\n", at)
            at = n if at < 0 else at
        elif source.startswith("/*", at):
            at = source.find("*/", at + 2)
            at = n if at < 0 else at + 2
        elif c == "'":
            at = source.find("'", at + 3 if source[at + 1] == "\\" else at + 2) + 1
        elif source.startswith('R"', at):
            open_at = source.find("(", at)
            close = ")" + source[at + 2:open_at] + '"'
            end = source.find(close, open_at)
            yield source[open_at + 1:end], at
            at = end + len(close)
        elif c == '"':
            end = at + 1
            while end < n and source[end] != '"':
                end += 2 if source[end] == "\\" else 1
            yield source[at + 1:end], at
            at = end + 1
        else:
            at += 1


class Code:
    """The names the code spells out whole: pictures, sounds played, texts looked up; each with where. And
    the literals with characters beyond ASCII, which the fonts must draw."""

    def __init__(self, folder):
        self.pictures, self.sounds, self.texts, self.literals = {}, {}, {}, {}
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    self.scan(f.read(), os.path.relpath(path, os.path.dirname(folder)))

    def scan(self, source, where):
        def line(at):
            return f"{where}:{source.count(chr(10), 0, at) + 1}"

        for found, pattern in ((self.pictures, CODE_PICTURE), (self.sounds, CODE_SOUND), (self.texts, CODE_TEXT),
                               (self.texts, CODE_CAPTION)):
            for m in pattern.finditer(source):
                found.setdefault(m.group(1), line(m.start()))
        for text, at in string_literals(source):
            text = decoded(text)
            if any(ord(ch) > 127 for ch in text):
                self.literals.setdefault(text, line(at))
        for m in CODE_TEXT_LIST.finditer(source):
            for key in re.findall(r'"((?:[^"\\]|\\.)*)"', m.group(1)):
                if key:
                    self.texts.setdefault(key, line(m.start()))


def check_assets(content, texts, assets, code, problems):
    for table, folders in PICTURES.items():
        for r in rows(content, table):
            for folder in folders:
                if f"{folder}/{r['pic']}" not in assets.images:
                    problems.append(f"{table} {r['id']}: picture '{folder}/{r['pic']}' was not built")
    for g in rows(content, "bot_groups"):
        for i in (1, 2, 3):
            if f"avatars/{g[f'pic_{i}']}" not in assets.images:
                problems.append(f"bot_groups {g['id']}: picture 'avatars/{g[f'pic_{i}']}' was not built")
    for c in rows(content, "companions"):
        model = assets.companions.get(c["pic"])
        if model is None:
            problems.append(f"companions {c['id']}: no model '{c['pic']}' among the built companions")
            continue
        lacking = [s for s in COMPANION_STATES if s not in model.get("states", {})]
        lacking += [k for k in COMPANION_CAMERAS if k not in model.get("cameras", {})]
        if lacking:
            problems.append(f"companions {c['id']}: model '{c['pic']}' lacks {lacking}")

    sound = assets.settings.get("sound", {})
    effects, tunes = sound.get("effects", []), sound.get("music", [])
    for name in effects:
        if name not in assets.sounds:
            problems.append(f"settings: sound '{name}' was not built")
    for name in tunes:
        if name not in assets.music:
            problems.append(f"settings: tune '{name}' was not built")
        elif assets.music[name] < MIN_TUNE_SECONDS:
            problems.append(f"settings: tune '{name}' lasts {assets.music[name]:.0f} s, under {MIN_TUNE_SECONDS} s")
    if len(tunes) < MIN_TUNES:
        problems.append(f"settings: {len(tunes)} tunes, fewer than {MIN_TUNES}")

    if code is None:
        return
    for name, where in sorted(code.sounds.items()):
        if name not in effects:
            problems.append(f"{where}: plays '{name}', which the settings do not list among the effects")
    for name, where in sorted(code.pictures.items()):
        if name not in assets.images:
            problems.append(f"{where}: picture '{name}' was not built")
    generic = {r["key"] for r in rows(texts, "Generic")}
    for key, where in sorted(code.texts.items()):
        if key not in generic:
            problems.append(f"{where}: text '{key}' is not in the text database")


def font_characters(path):
    """The characters that a TrueType font maps to a glyph, from its cmap (formats 4 and 12)."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack(">H", data[4:6])[0]
    offsets = {}
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        offsets[tag] = offset
    base = offsets[b"cmap"]
    chars = set()
    for i in range(struct.unpack(">H", data[base + 2:base + 4])[0]):
        offset = struct.unpack(">I", data[base + 8 + 8 * i:base + 12 + 8 * i])[0]
        sub = base + offset
        kind = struct.unpack(">H", data[sub:sub + 2])[0]
        if kind == 4:
            segments2 = struct.unpack(">H", data[sub + 6:sub + 8])[0]
            segments = segments2 // 2
            ends = struct.unpack(f">{segments}H", data[sub + 14:sub + 14 + segments2])
            starts = struct.unpack(f">{segments}H", data[sub + 16 + segments2:sub + 16 + 2 * segments2])
            deltas = struct.unpack(f">{segments}h", data[sub + 16 + 2 * segments2:sub + 16 + 3 * segments2])
            ranges_at = sub + 16 + 3 * segments2
            ranges = struct.unpack(f">{segments}H", data[ranges_at:ranges_at + segments2])
            for k in range(segments):
                for c in range(starts[k], ends[k] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[k] == 0:
                        glyph = (c + deltas[k]) & 0xFFFF
                    else:
                        at = ranges_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                        glyph = struct.unpack(">H", data[at:at + 2])[0]
                        glyph = (glyph + deltas[k]) & 0xFFFF if glyph else 0
                    if glyph:
                        chars.add(chr(c))
        elif kind == 12:
            for k in range(struct.unpack(">I", data[sub + 12:sub + 16])[0]):
                first, last, _ = struct.unpack(">III", data[sub + 16 + 12 * k:sub + 28 + 12 * k])
                chars.update(chr(c) for c in range(first, last + 1))
    return chars


def check_glyphs(texts, code, fonts, problems):
    """Every character drawn has a glyph in every face: a missing one shows as a box or a question mark."""
    def check(where, text):
        for ch in sorted(set(MARKS.sub("", text or ""))):
            if ch.isspace() or ch in NOT_DRAWN:
                continue
            lacking = [name for name, chars in fonts.items() if ch not in chars]
            if lacking:
                problems.append(f"{where}: '{ch}' (U+{ord(ch):04X}) has no glyph in {', '.join(lacking)}")

    for table in ["Generic"] + list(ROW_TEXTS):
        for r in rows(texts, table):
            where = f"{table} {r['key'] if table == 'Generic' else r['id']}"
            for language in ("English", "Russian"):
                text = r[language]
                if table == "Bot_groups":
                    try:
                        text = " ".join(json.loads(text or ""))
                    except (json.JSONDecodeError, TypeError):
                        continue
                check(f"{where} ({language})", text)
    for literal, where in sorted((code.literals if code else {}).items()):
        check(where, literal)


def texts_of(texts, table):
    return {r["id"]: r for r in rows(texts, table)}


def check_text(where, english, russian, problems):
    if not english or not russian:
        problems.append(f"{where}: English or Russian is empty")
        return
    if sorted(MARKS.findall(english)) != sorted(MARKS.findall(russian)):
        problems.append(f"{where}: placeholders or tags differ between English and Russian")
    if len(LATIN.findall(MARKS.sub("", english))) > 1 and not CYRILLIC.search(russian):
        problems.append(f"{where}: the Russian text is not in Russian: '{russian}'")


def check_texts(content, texts, problems):
    for table, source in ROW_TEXTS.items():
        translated = texts_of(texts, table)
        content_ids = {r["id"] for r in rows(content, source)}
        if set(translated) != content_ids:
            problems.append(f"{table}: texts for {sorted(set(translated) - content_ids)} have no row, "
                            f"rows {sorted(content_ids - set(translated))} have no text")
        for rid, r in translated.items():
            if table == "Bot_groups":
                for language in ("English", "Russian"):
                    try:
                        names = json.loads(r[language] or "")
                    except json.JSONDecodeError:
                        names = None
                    if not isinstance(names, list) or len(names) != 3 or not all(names):
                        problems.append(f"Bot_groups {rid}: {language} is not a list of three names")
            else:
                check_text(f"{table} {rid}", r["English"], r["Russian"], problems)

    generic = {r["key"]: r for r in rows(texts, "Generic")}
    for key, r in generic.items():
        check_text(f"Generic '{key}'", r["English"], r["Russian"], problems)
    wanted = list(INTERFACE_KEYS) + [f"companion_{c['pic']}" for c in rows(content, "companions")]
    for g in rows(content, "single_games"):
        wanted += [g["pic"], g["pic"] + "_rules"]
    prefixes = DETAIL_PREFIXES + [r["pic"][9:] for r in rows(content, "solitaires")]
    wanted += [p + d for p in prefixes for d in DIFFICULTY_DETAILS]
    missing = [k for k in wanted if k not in generic]
    if missing:
        problems.append(f"Generic: the interface looks up missing keys {missing}")
    level_text = generic.get("current_level_text")
    if level_text and not all("00" in (level_text[lang] or "") for lang in ("English", "Russian")):
        problems.append("Generic 'current_level_text': the level goes where '00' stands")


def check_variables(content, declared, problems):
    found = {}
    for entry in declared:
        found[entry["name"]] = entry
    for name in NUMBER_KEYS + TEXT_KEYS:
        if name not in found:
            problems.append(f"variables: '{name}' is not declared, so reading it fails")
        elif ("number" if name in NUMBER_KEYS else "text") not in found[name]:
            problems.append(f"variables: '{name}' has the wrong kind")
    def number(name):
        return found.get(name, {}).get("number")
    for name in ("diff_level", "diff_2048", "diff_blocks"):
        if number(name) not in (1, 2, 3, 4):
            problems.append(f"variables: '{name}' must be 1 to 4")
    if number("level") != 1 or number("level_progress") != 0:
        problems.append("variables: a new player starts at level 1 with no progress")
    if number("sound_state") not in (0, 1, 2):
        problems.append("variables: 'sound_state' must be 0, 1 or 2")
    for name, table in (("current_avatar", "avatars"), ("current_cover", "covers"), ("current_gadget", "gadgets"),
                        ("current_companion", "companions")):
        ids = {r["id"] for r in rows(content, table)}
        value = number(name)
        if value is not None and value not in ids and not (name == "current_companion" and value == 0):
            problems.append(f"variables: '{name}' = {value} names no {table} row")
    if not str(found.get("last_daily_bonus", {}).get("text", "")).isdigit():
        problems.append("variables: 'last_daily_bonus' must be a decimal text")
    try:
        cups = json.loads(found.get("cups_array", {}).get("text", ""))
        assert isinstance(cups, dict)
    except (ValueError, AssertionError):
        problems.append("variables: 'cups_array' must be a JSON object")


def check_all(content, texts, declared, assets=None, code=None, fonts=None):
    problems = []
    check_ladder(content, problems)
    check_catalogues(content, problems)
    check_texts(content, texts, problems)
    check_variables(content, declared, problems)
    if assets:
        check_assets(content, texts, assets, code, problems)
    if fonts:
        check_glyphs(texts, code, fonts, problems)
    return problems


# Faults that the checks must catch: (what is broken, statement on content, statement on texts,
# a word the report must contain).
FAULTS = [
    ("a quest bound to a locked variant", "UPDATE achievements SET game_type = 20 WHERE type = 13 AND id = 6", None,
     "still locked"),
    ("a quest type dropped", "UPDATE achievements SET type = 2 WHERE type = 21", None, "never used"),
    ("a zero-value quest with a count", "UPDATE achievements SET number = 1 WHERE type = 8", None, "must be 0"),
    ("a rank quest that one game cannot reach", "UPDATE achievements SET card_type = 2 WHERE type = 4", None,
     "never reaches"),
    ("a rank missing from the yard deck", "UPDATE achievements SET card_type = 9, game_type = 5 WHERE type = 4",
     None, "missing from a deck"),
    ("an online quest early", "UPDATE achievements SET type = 14 WHERE id = 3", None, "too early"),
    ("a solitaire quest on a missing solitaire", "UPDATE achievements SET game_type = 3 WHERE type = 17", None,
     "no solitaire"),
    ("a variant open at level 1", "UPDATE single_games SET level = 1 WHERE id = 3", None, "only variants 1 and 2"),
    ("a variant named like a deck", "UPDATE single_games SET pic = 'type-52' WHERE id = 7", None, "distinct"),
    ("a gap in the avatars", "DELETE FROM avatars WHERE id = 3", None, "without gaps"),
    ("a bot picture that is no avatar", "UPDATE bot_groups SET pic_2 = 'avatar-99' WHERE id = 1", None, "no avatar"),
    ("companion 4 for sale", "UPDATE companions SET isfree = 0 WHERE id = 4", None, "number 4"),
    ("a Russian text missing", None, "UPDATE Phrases SET Russian = '' WHERE id = 5", "empty"),
    ("English copied into Russian", None, "UPDATE achievements SET Russian = English WHERE id = 7", "not in Russian"),
    ("a placeholder lost", None, "UPDATE Generic SET Russian = 'Кубок' WHERE key = 'joker_cup'", "placeholders"),
    ("a quest without its text", None, "DELETE FROM achievements WHERE id = 12", "have no text"),
    ("an interface key missing", None, "DELETE FROM Generic WHERE key = 'take'", "missing keys"),
    ("a variant's rules missing", None, "DELETE FROM Generic WHERE key = 'type-nudny_rules'", "missing keys"),
    ("a companion without its name", "UPDATE companions SET pic = 'Lynx' WHERE id = 3", None, "companion_Lynx"),
    ("a bot group's names broken", None, "UPDATE Bot_groups SET English = '[\"Ivan\"]' WHERE id = 2",
     "three names"),
    ("a text with a character the fonts lack", None, "UPDATE Generic SET Russian = 'Взять ✓' WHERE key = 'take'",
     "no glyph"),
]



def drop_state(assets):
    del assets.companions["Fox"]["states"]["Joy"]


# Faults in the built assets or in what names them: (what is broken, statement on content, a change to a
# copy of the assets and the code, a word the report must contain).
ASSET_FAULTS = [
    ("an avatar not drawn", None, lambda a, c: a.images.discard("avatars/5"), "avatars 5: picture"),
    ("a gadget without its greyed front", None, lambda a, c: a.images.discard("gadgets/off/3"), "gadgets/off/3"),
    ("a variant tile missing", "UPDATE single_games SET pic = 'type-lost' WHERE id = 9", None, "single_games 9"),
    ("a bot seat with a picture never drawn", None, lambda a, c: a.images.discard("avatars/16"), "bot_groups"),
    ("a companion without its model", "UPDATE companions SET pic = 'Wolf' WHERE id = 2", None, "no model 'Wolf'"),
    ("a companion model without a state", None, lambda a, c: drop_state(a), "lacks ['Joy']"),
    ("an effect not built", None, lambda a, c: a.sounds.discard("ticking"), "sound 'ticking'"),
    ("a tune too short", None, lambda a, c: a.music.update({"slow-kettle": 40.0}), "under 60"),
    ("a sound the code plays but the settings lack", None,
     lambda a, c: a.settings["sound"]["effects"].remove("2048slide"), "plays '2048slide'"),
    ("a picture the code names but the build lacks", None, lambda a, c: a.images.discard("icons/close"),
     "picture 'icons/close'"),
    ("a text the code looks up but the texts lack", None,
     lambda a, c: c.scan('auto& t = kit::Title(p, "T", Text(world, "no_such_title"), {1, 1});', "view.cpp"),
     "text 'no_such_title'"),
    ("a text a window asks for but the texts lack", None,
     lambda a, c: c.scan('SetText(label, T("no_such_caption"));', "view.cpp"), "text 'no_such_caption'"),
    ("a caption in a list of keys that the texts lack", None,
     lambda a, c: c.scan('const char* captions[] = {"games", "no_such_row"};', "window.cpp"), "text 'no_such_row'"),
    ("a sound named by the code but never built", None,
     lambda a, c: c.scan('Host().PlaySound("thud", false);', "bout.cpp"), "plays 'thud'"),
    ("a mark the code writes in a character the fonts lack", None,
     lambda a, c: c.scan('kit::Text(row, "Mark", "\u266a", {60, 60}); // "\u2669" in a comment', "view.cpp"),
     "view.cpp:1: '\u266a'"),
    ("a mark the code writes by its character name, which the fonts lack", None,
     lambda a, c: c.scan(r'kit::Text(row, "Mark", "ok \u2713", {60, 60});', "marks.cpp"), "marks.cpp:1: '\u2713'"),
]


def copy(path):
    source = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    memory = sqlite3.connect(":memory:")
    source.backup(memory)
    source.close()
    return memory


def run_faults(args, declared, assets, code, fonts):
    failures = 0
    for what, content_sql, texts_sql, expected in FAULTS:
        content, texts = copy(args.content), copy(args.texts)
        if content_sql:
            content.execute(content_sql)
        if texts_sql:
            texts.execute(texts_sql)
        problems = check_all(content, texts, declared, fonts=fonts)
        if not any(expected in p for p in problems):
            print(f"not caught: {what} (report: {problems})")
            failures += 1
    broken = [v for v in declared if v["name"] != "diff_level"]
    if not any("diff_level" in p for p in check_all(copy(args.content), copy(args.texts), broken)):
        print("not caught: an undeclared variable")
        failures += 1
    tried = len(FAULTS) + 1
    if assets:
        for what, content_sql, change, expected in ASSET_FAULTS:
            content, broken_assets, broken_code = copy(args.content), copy_module.deepcopy(assets), \
                copy_module.deepcopy(code)
            if content_sql:
                content.execute(content_sql)
            if change:
                change(broken_assets, broken_code)
            problems = check_all(content, copy(args.texts), declared, broken_assets, broken_code, fonts)
            if not any(expected in p for p in problems):
                print(f"not caught: {what} (report: {problems})")
                failures += 1
        tried += len(ASSET_FAULTS)
    print(f"{tried} faults, {failures} not caught")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", required=True)
    parser.add_argument("--texts", required=True)
    parser.add_argument("--variables", required=True)
    parser.add_argument("--faults", action="store_true")
    parser.add_argument("--assets", help="the built asset folder: images.txt, sounds/, music/, companions/")
    parser.add_argument("--sources", help="the code, for the pictures, sounds and texts it names")
    parser.add_argument("--fonts", nargs="+", default=[], help="the font files that draw the texts")
    args = parser.parse_args()
    with open(args.variables, "rb") as f:
        declared = tomllib.load(f).get("variable", [])
    assets = Assets(args.assets) if args.assets else None
    code = Code(args.sources) if args.sources and assets else None
    fonts = {os.path.basename(path): font_characters(path) for path in args.fonts}
    if args.faults:
        return run_faults(args, declared, assets, code, fonts)
    problems = check_all(copy(args.content), copy(args.texts), declared, assets, code, fonts)
    for p in problems:
        print(p)
    print(f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
