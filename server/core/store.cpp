#include "server/core/store.h"

namespace server {

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL DEFAULT 'Player',
  email TEXT UNIQUE,
  password TEXT,
  is_authorized INTEGER NOT NULL DEFAULT 0,
  avatar INTEGER NOT NULL DEFAULT 0,
  level INTEGER NOT NULL DEFAULT 1,
  keys INTEGER NOT NULL DEFAULT 0,
  companion INTEGER NOT NULL DEFAULT 0,
  chest_open INTEGER NOT NULL DEFAULT 0,
  platform TEXT NOT NULL DEFAULT '',
  version TEXT NOT NULL DEFAULT '',
  game_version TEXT NOT NULL DEFAULT '',
  adid TEXT NOT NULL DEFAULT '',
  registered INTEGER NOT NULL,
  last_seen INTEGER NOT NULL,
  division INTEGER NOT NULL DEFAULT 1,
  division_games INTEGER NOT NULL DEFAULT 0,
  division_wins INTEGER NOT NULL DEFAULT 0,
  trophy4 INTEGER NOT NULL DEFAULT 0,
  trophy5 INTEGER NOT NULL DEFAULT 0,
  division_cups INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS lobbies(
  id INTEGER PRIMARY KEY,
  game_type INTEGER NOT NULL,
  seats INTEGER NOT NULL,
  cup INTEGER NOT NULL,
  cup_start INTEGER NOT NULL,
  is_private INTEGER NOT NULL,
  pin INTEGER NOT NULL,
  owner INTEGER NOT NULL,
  node TEXT NOT NULL,
  status INTEGER NOT NULL,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS seats(
  lobby_id INTEGER NOT NULL, seat INTEGER NOT NULL, player_id INTEGER NOT NULL,
  PRIMARY KEY(lobby_id, seat));
CREATE TABLE IF NOT EXISTS members(
  lobby_id INTEGER NOT NULL, player_id INTEGER NOT NULL, PRIMARY KEY(lobby_id, player_id));
CREATE TABLE IF NOT EXISTS online_games(player_id INTEGER NOT NULL, is_bot INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS online_wins(
  lobby_id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, cup INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS cup_runs(
  player_id INTEGER NOT NULL, cup_start INTEGER NOT NULL, stage INTEGER NOT NULL,
  PRIMARY KEY(player_id, cup_start));
CREATE TABLE IF NOT EXISTS cup_wins(player_id INTEGER NOT NULL, cup INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS deliveries(
  id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, level INTEGER NOT NULL, keys INTEGER NOT NULL,
  crystals INTEGER NOT NULL, skill_type INTEGER NOT NULL, skill_count INTEGER NOT NULL,
  delivered INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS game_reports(
  id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, kind TEXT NOT NULL, game_type INTEGER NOT NULL,
  difficulty INTEGER NOT NULL, players_count INTEGER NOT NULL, is_network INTEGER NOT NULL,
  is_solitaire INTEGER NOT NULL, is_bot INTEGER NOT NULL, game_id INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS side_scores(
  player_id INTEGER NOT NULL, game TEXT NOT NULL, diff INTEGER NOT NULL, score INTEGER NOT NULL,
  at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS solitaire_results(
  id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, type INTEGER NOT NULL, time INTEGER NOT NULL,
  moves INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS feedback(
  id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, answers TEXT NOT NULL, game_version TEXT NOT NULL,
  at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS lobbies_waiting ON lobbies(status, is_private, game_type, seats, cup);
CREATE INDEX IF NOT EXISTS seats_player ON seats(player_id);
CREATE INDEX IF NOT EXISTS online_games_player ON online_games(player_id, at);
CREATE INDEX IF NOT EXISTS online_wins_player ON online_wins(player_id, at);
CREATE INDEX IF NOT EXISTS side_scores_game ON side_scores(game, diff, player_id);
CREATE INDEX IF NOT EXISTS solitaire_type ON solitaire_results(type, player_id);
)sql";

}  // namespace

Store::Store(const std::string& path) : db_(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
    db_.setBusyTimeout(5000);
    if (path != ":memory:") db_.exec("PRAGMA journal_mode=WAL");
    db_.exec(kSchema);
}

}  // namespace server
