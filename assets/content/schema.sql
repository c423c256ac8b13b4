-- The content database: catalogues shipped with the game, opened read-only.
-- Every table is named like its record class and starts with the integer primary key `id`;
-- ids are given in the sources, never numbered by SQLite.

CREATE TABLE _db_info ( name TEXT, number INTEGER, text TEXT );

-- Card-game variants. `pic` is "type-" + the variant's name; the name decides the deck
-- ("type-bolshoi", "type-104", "type-52", "type-dvorovy") and whether a defender may transfer
-- (every name but "type-obychniy"). The tile picture is "game-types/" + `pic`.
CREATE TABLE single_games (
  id INTEGER PRIMARY KEY,
  pic TEXT NOT NULL,
  name TEXT NOT NULL,
  level INTEGER NOT NULL
);

-- Klondike (1) and Spider (2); `scene` is the scene that plays it.
CREATE TABLE solitaires (
  id INTEGER PRIMARY KEY,
  pic TEXT NOT NULL,
  name TEXT NOT NULL,
  level INTEGER NOT NULL,
  scene TEXT NOT NULL
);

-- 2048 (1) and the block puzzle (2).
CREATE TABLE other_games (
  id INTEGER PRIMARY KEY,
  pic TEXT NOT NULL,
  name TEXT NOT NULL,
  level INTEGER NOT NULL,
  scene TEXT NOT NULL
);

-- The quest ladder: row n is the quest of level n.
CREATE TABLE achievements (
  id INTEGER PRIMARY KEY,
  type INTEGER NOT NULL,
  number INTEGER NOT NULL,
  game_type INTEGER NOT NULL,
  card_type INTEGER NOT NULL,
  difficulty INTEGER NOT NULL,
  text TEXT
);

-- `pic` names the model template under "Companions/"; `price` in crystals.
CREATE TABLE companions (
  id INTEGER PRIMARY KEY,
  pic TEXT NOT NULL,
  name TEXT NOT NULL,
  price INTEGER NOT NULL,
  isfree INTEGER NOT NULL
);

-- Picture catalogues: `pic` is a bare name looked up in the item's own folder.
CREATE TABLE avatars ( id INTEGER PRIMARY KEY, pic TEXT NOT NULL );
CREATE TABLE covers ( id INTEGER PRIMARY KEY, pic TEXT NOT NULL );
CREATE TABLE smiles ( id INTEGER PRIMARY KEY, pic TEXT NOT NULL );
CREATE TABLE gadgets ( id INTEGER PRIMARY KEY, pic TEXT NOT NULL );

-- Phrases have no columns of their own: their texts live in the text database.
CREATE TABLE phrases ( id INTEGER PRIMARY KEY );

-- Three bot opponents per group: names and avatar pictures (bare names under "avatars/").
CREATE TABLE bot_groups (
  id INTEGER PRIMARY KEY,
  name_1 TEXT NOT NULL,
  name_2 TEXT NOT NULL,
  name_3 TEXT NOT NULL,
  pic_1 TEXT NOT NULL,
  pic_2 TEXT NOT NULL,
  pic_3 TEXT NOT NULL
);

CREATE TABLE DailyRewards (
  id INTEGER PRIMARY KEY,
  reward_type INTEGER NOT NULL,
  reward_number INTEGER NOT NULL,
  item_id INTEGER NOT NULL
);
