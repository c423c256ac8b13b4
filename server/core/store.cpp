#include "server/core/store.h"

#include "server/core/schedule.h"

#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace server {

namespace {

constexpr const char* kTables = R"sql(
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
CREATE TABLE IF NOT EXISTS standings(
  period INTEGER NOT NULL, start INTEGER NOT NULL, player_id INTEGER NOT NULL, games INTEGER NOT NULL,
  wins INTEGER NOT NULL, cups INTEGER NOT NULL, PRIMARY KEY(period, start, player_id)) WITHOUT ROWID;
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
CREATE TABLE IF NOT EXISTS side_bests(
  game TEXT NOT NULL, diff INTEGER NOT NULL, player_id INTEGER NOT NULL, score INTEGER NOT NULL,
  at INTEGER NOT NULL, PRIMARY KEY(game, diff, player_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS solitaire_bests(
  type INTEGER NOT NULL, player_id INTEGER NOT NULL, time INTEGER NOT NULL, moves INTEGER NOT NULL,
  at INTEGER NOT NULL, PRIMARY KEY(type, player_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS feedback(
  id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, answers TEXT NOT NULL, game_version TEXT NOT NULL,
  at INTEGER NOT NULL);
)sql";

constexpr const char* kIndexes = R"sql(
CREATE INDEX IF NOT EXISTS lobbies_waiting ON lobbies(status, is_private, game_type, seats, cup);
CREATE INDEX IF NOT EXISTS seats_player ON seats(player_id);
CREATE INDEX IF NOT EXISTS standings_order ON standings(period, start, wins DESC);
CREATE INDEX IF NOT EXISTS online_wins_player ON online_wins(player_id, at);
CREATE INDEX IF NOT EXISTS solitaire_best_order ON solitaire_bests(type, time, moves, at, player_id);
CREATE INDEX IF NOT EXISTS players_seen ON players(last_seen);
CREATE INDEX IF NOT EXISTS lobbies_created ON lobbies(created);
CREATE INDEX IF NOT EXISTS cup_wins_player ON cup_wins(player_id, cup);
CREATE INDEX IF NOT EXISTS deliveries_waiting ON deliveries(player_id, delivered);
)sql";

// Databases written before the score tables kept only each player's best carry every report; their
// bests move over once and the reports go.
constexpr const char* kSideMigration = R"sql(
INSERT OR IGNORE INTO side_bests(game, diff, player_id, score, at)
  SELECT game, diff, player_id, MAX(score), at FROM side_scores GROUP BY game, diff, player_id;
DROP TABLE side_scores;
)sql";

// Online games were once kept one row each; the standings of the periods shown take their place.
constexpr const char* kStandingsMigration = R"sql(
INSERT INTO standings(period, start, player_id, games, wins, cups)
  SELECT p.period, p.start, x.player_id, SUM(x.games), SUM(x.wins), SUM(x.cups) FROM (
    SELECT player_id, at, 1 AS games, 0 AS wins, 0 AS cups FROM online_games
    UNION ALL SELECT player_id, at, 0, 1, 0 FROM online_wins
    UNION ALL SELECT player_id, at, 0, 0, 1 FROM cup_wins) x
  JOIN periods p ON x.at >= p.start GROUP BY p.period, p.start, x.player_id;
DROP TABLE online_games;
)sql";

constexpr const char* kSolitaireMigration = R"sql(
INSERT OR IGNORE INTO solitaire_bests(type, player_id, time, moves, at)
  SELECT r.type, r.player_id, r.time, r.moves, r.at FROM solitaire_results r WHERE r.id = (
    SELECT b.id FROM solitaire_results b WHERE b.type = r.type AND b.player_id = r.player_id
    ORDER BY b.time, b.moves, b.at, b.id LIMIT 1);
DROP TABLE solitaire_results;
)sql";

bool HasTable(SQLite::Database& db, const char* name) {
    return QueryInt(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                    std::string(name)) != 0;
}

// Every table of the schema must have every column the server reads and writes; a file made by
// something else is refused before any request is served.
void CheckShape(SQLite::Database& db, const std::string& path) {
    SQLite::Database expected(":memory:", SQLite::OPEN_READWRITE);
    expected.exec(kTables);
    SQLite::Statement tables(expected, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.executeStep()) {
        const std::string table = tables.getColumn(0).getString();
        SQLite::Statement columns(expected, "SELECT name FROM pragma_table_info(?)");
        columns.bind(1, table);
        while (columns.executeStep()) {
            const std::string column = columns.getColumn(0).getString();
            if (QueryInt(db, "SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?", table, column) == 0)
                throw std::runtime_error(path + " is not a database of this server: table \"" + table +
                                         "\" has no column \"" + column + "\"");
        }
    }
}

// SQLite counts the memory it holds under one lock for the whole process, which would make every
// connection of every thread take turns; the server never reads the count. This holds only before the
// library's first use, and is harmless after it.
const bool kNoMemoryCount = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();

}  // namespace

Store::Store(const std::string& path) : path_(path), primary_(Open()) {
    SQLite::Database& db = *primary_;
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    db.exec(kTables);
    CheckShape(db, path_);
    if (HasTable(db, "side_scores")) db.exec(kSideMigration);
    if (HasTable(db, "solitaire_results")) db.exec(kSolitaireMigration);
    // Every game's start was once kept a row each, though nothing read them.
    db.exec("DROP TABLE IF EXISTS game_reports");
    if (HasTable(db, "online_games")) {
        const std::int64_t now = std::time(nullptr);
        db.exec("CREATE TEMP TABLE periods(period INTEGER, start INTEGER)");
        for (const auto period : {Period::Day, Period::Week, Period::Month, Period::Total})
            Exec(db, "INSERT INTO periods VALUES(?, ?)", static_cast<int>(period), PeriodStart(period, now));
        db.exec(kStandingsMigration);
        db.exec("DROP TABLE temp.periods");
    }
    db.exec(kIndexes);
    transaction.commit();
    if (InMemory()) return;
    // Only once the file is known to be this server's is its journal changed.
    db.exec("PRAGMA journal_mode=WAL");
    checkpoints_ = std::thread([this] { Checkpoint(); });
}

Store::~Store() {
    if (!checkpoints_.joinable()) return;
    {
        std::lock_guard lock(poolMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    checkpoints_.join();
}

// Moves committed pages from the log into the file now and then, beside the requests (a passive
// checkpoint waits for nobody). A busy file is left for the next round.
void Store::Checkpoint() {
    const auto db = Open();
    std::unique_lock lock(poolMutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(500));
        lock.unlock();
        try {
            db->exec("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const SQLite::Exception&) {
        }
        lock.lock();
    }
}

bool Store::InMemory() const {
    return path_ == ":memory:";
}

std::unique_ptr<SQLite::Database> Store::Open() const {
    auto db = std::make_unique<SQLite::Database>(path_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db->setBusyTimeout(5000);
    // In WAL a commit without a sync can be lost to a power cut but never corrupts the file.
    db->exec("PRAGMA synchronous=NORMAL");
    // A checkpoint syncs the file; the store's own thread makes them, so that no request waits for one.
    if (!InMemory()) db->exec("PRAGMA wal_autocheckpoint=0");
    return db;
}

Store::Lease Store::Borrow() {
    // A database in memory lives in its one connection, which requests then take in turn.
    if (InMemory()) return Lease(*this, primary_.get(), std::unique_lock(memoryTurn_));
    std::lock_guard lock(poolMutex_);
    if (pool_.empty()) return Lease(*this, Open().release(), {});
    SQLite::Database* db = pool_.back().release();
    pool_.pop_back();
    return Lease(*this, db, {});
}

void Store::Return(SQLite::Database* db) {
    if (db == primary_.get()) return;
    std::lock_guard lock(poolMutex_);
    pool_.emplace_back(db);
}

Store::Lease::~Lease() {
    if (db_ != nullptr) store_.Return(db_);
}

}  // namespace server
