#!/usr/bin/env python3
"""Builds the game's read-only databases from their readable sources.

  build_db.py content   --schema SQL --sources DIR --out FILE   one CSV per table, named like it
  build_db.py texts     --schema SQL --sources DIR --out FILE   one TOML file per text table
  build_db.py variables --sources FILE --out FILE               checks and copies the declared
                                                                 player variables

A source that does not fit its table stops the build with a message naming the file and row.
The database is written to a temporary file first, so a failed build never leaves a half-made one.
"""

import argparse
import csv
import json
import os
import shutil
import sqlite3
import sys
import tempfile
import tomllib
from pathlib import Path

SCHEMA_VERSION = 1

# Text source file -> text table. The table names are the record classes' names, case kept.
TEXT_TABLES = {
    "generic": "Generic",
    "gadgets": "Gadgets",
    "phrases": "Phrases",
    "bot_groups": "Bot_groups",
    "single_games": "Single_games",
    "other_games": "other_games",
    "solitaires": "solitaires",
    "achievements": "achievements",
}

# Source field -> language column. Other languages stay NULL.
LANGUAGES = {"en": "English", "ru": "Russian"}


class SourceError(Exception):
    pass


def table_columns(conn, table):
    """(name, declared type) of every column of a table, in order."""
    rows = conn.execute(f'PRAGMA table_info("{table}")').fetchall()
    return [(r[1], r[2].upper()) for r in rows]


def create_database(schema_path):
    conn = sqlite3.connect(":memory:")
    conn.executescript(Path(schema_path).read_text(encoding="utf-8"))
    conn.execute("INSERT INTO _db_info (name, number, text) VALUES (?, ?, NULL)", ("db_version", SCHEMA_VERSION))
    return conn


def save_database(conn, out_path):
    """Writes the in-memory database to out_path through a temporary file in the same folder."""
    out = Path(out_path)
    out.parent.mkdir(parents=True, exist_ok=True)
    fd, tmp_name = tempfile.mkstemp(prefix=out.name, suffix=".tmp", dir=out.parent)
    os.close(fd)
    try:
        disk = sqlite3.connect(tmp_name)
        conn.backup(disk)
        disk.close()
        os.replace(tmp_name, out)
    except BaseException:
        os.unlink(tmp_name)
        raise


def convert(value, column_type, where):
    if column_type == "INTEGER":
        try:
            return int(value)
        except ValueError:
            raise SourceError(f"{where}: '{value}' is not a whole number") from None
    return value


def load_content(conn, sources):
    tables = {r[0] for r in conn.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    loaded = set()
    for path in sorted(Path(sources).glob("*.csv")):
        table = path.stem
        if table not in tables:
            raise SourceError(f"{path.name}: no table '{table}' in the schema")
        columns = table_columns(conn, table)
        with path.open(encoding="utf-8", newline="") as f:
            reader = csv.reader(f)
            header = next(reader, None)
            if header != [c[0] for c in columns]:
                raise SourceError(f"{path.name}: header {header} differs from the columns "
                                  f"{[c[0] for c in columns]} of '{table}'")
            marks = ", ".join("?" for _ in columns)
            for line, row in enumerate(reader, start=2):
                where = f"{path.name}:{line}"
                if len(row) != len(columns):
                    raise SourceError(f"{where}: {len(row)} fields, expected {len(columns)}")
                values = [convert(v, c[1], where) for v, c in zip(row, columns)]
                try:
                    conn.execute(f'INSERT INTO "{table}" VALUES ({marks})', values)
                except sqlite3.IntegrityError as e:
                    raise SourceError(f"{where}: {e}") from None
        loaded.add(table)
    missing = tables - loaded - {"_db_info"}
    if missing:
        raise SourceError(f"no source for the tables {sorted(missing)}")


def text_cell(table, value, where):
    if table == "Bot_groups":
        if not isinstance(value, list) or not all(isinstance(n, str) and n for n in value):
            raise SourceError(f"{where}: a bot group's text is a list of names")
        return json.dumps(value, ensure_ascii=False, separators=(",", ":"))
    if not isinstance(value, str):
        raise SourceError(f"{where}: a text is a string")
    return value


def load_texts(conn, sources):
    files = {p.stem: p for p in Path(sources).glob("*.toml")}
    unknown = set(files) - set(TEXT_TABLES)
    if unknown:
        raise SourceError(f"no text table for the sources {sorted(unknown)}")
    for stem, table in TEXT_TABLES.items():
        if stem not in files:
            raise SourceError(f"no source {stem}.toml for the text table '{table}'")
        with files[stem].open("rb") as f:
            try:
                entries = tomllib.load(f)
            except tomllib.TOMLDecodeError as e:
                raise SourceError(f"{stem}.toml: {e}") from None
        for position, (key, texts) in enumerate(entries.items(), start=1):
            where = f"{stem}.toml: '{key}'"
            if not isinstance(texts, dict) or set(texts) - set(LANGUAGES):
                raise SourceError(f"{where}: expected {{ en = ..., ru = ... }}")
            names = ["id"] + [LANGUAGES[lang] for lang in texts]
            cells = [text_cell(table, v, where) for v in texts.values()]
            if table == "Generic":
                row_id = position
                names.append("key")
                cells.append(key)
            else:
                try:
                    row_id = int(key)
                except ValueError:
                    raise SourceError(f"{where}: the key of a row text is the content row's id") from None
            marks = ", ".join("?" for _ in names)
            try:
                conn.execute(f'INSERT INTO "{table}" ({", ".join(names)}) VALUES ({marks})', [row_id] + cells)
            except sqlite3.IntegrityError as e:
                raise SourceError(f"{where}: {e}") from None


def check_variables(source):
    with open(source, "rb") as f:
        declared = tomllib.load(f).get("variable", [])
    seen = set()
    for entry in declared:
        name = entry.get("name")
        if not isinstance(name, str) or not name:
            raise SourceError(f"{source}: a variable without a name: {entry}")
        if name in seen:
            raise SourceError(f"{source}: '{name}' is declared twice")
        seen.add(name)
        if set(entry) - {"name", "number", "text"} or ("number" in entry) == ("text" in entry):
            raise SourceError(f"{source}: '{name}' needs exactly one of number or text")
        if "number" in entry and not isinstance(entry["number"], (int, float)):
            raise SourceError(f"{source}: '{name}' has a number that is not a number")
        if "text" in entry and not isinstance(entry["text"], str):
            raise SourceError(f"{source}: '{name}' has a text that is not a string")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["content", "texts", "variables"])
    parser.add_argument("--schema")
    parser.add_argument("--sources", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        if args.kind == "variables":
            check_variables(args.sources)
            Path(args.out).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(args.sources, args.out)
            return 0
        if not args.schema:
            parser.error("--schema is required")
        conn = create_database(args.schema)
        (load_content if args.kind == "content" else load_texts)(conn, args.sources)
        conn.commit()
        save_database(conn, args.out)
    except SourceError as e:
        print(f"build_db: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
