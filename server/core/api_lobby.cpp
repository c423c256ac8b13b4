// The lobby actions: matchmaking by variant, seats and cup, friend games behind a PIN, seat data,
// leaving, and the win report that moves divisions and cups.

#include <cmath>
#include <optional>

#include "server/core/api_internal.h"
#include "server/core/schedule.h"

namespace server::detail {

namespace {

// A cup's wins still count this long after its slot has closed, for the games begun in time.
constexpr std::int64_t kCupGrace = 15 * 60;

// One row of the lobbies table. A cup of 0 is a plain table and keeps cupStart at 0; a cup table
// carries the start of the slot it was opened in. A pin of 0 asks for no PIN.
struct Lobby {
    std::int64_t id = 0;
    int gameType = 0;
    int seats = 0;
    int cup = 0;
    std::int64_t cupStart = 0;
    bool isPrivate = false;
    int pin = 0;
    LobbyStatus status = LobbyStatus::Waiting;
};

// The column numbers follow the SELECT list and the braces follow the order of Lobby's fields, so
// a change to one of the three must be made in the others too.
std::optional<Lobby> LoadLobby(SQLite::Database& db, std::int64_t id) {
    SQLite::Statement query(
        db, "SELECT game_type, seats, cup, cup_start, is_private, pin, status FROM lobbies WHERE id = ?");
    BindAll(query, id);
    if (!query.executeStep()) return std::nullopt;
    return Lobby{id,
                 query.getColumn(0).getInt(),
                 query.getColumn(1).getInt(),
                 query.getColumn(2).getInt(),
                 query.getColumn(3).getInt64(),
                 query.getColumn(4).getInt() != 0,
                 query.getColumn(5).getInt(),
                 static_cast<LobbyStatus>(query.getColumn(6).getInt())};
}

std::int64_t SeatedCount(SQLite::Database& db, std::int64_t lobby) {
    return QueryInt(db, "SELECT COUNT(*) FROM seats WHERE lobby_id = ?", lobby);
}

bool IsSeated(SQLite::Database& db, std::int64_t lobby, std::int64_t player) {
    return QueryInt(db, "SELECT COUNT(*) FROM seats WHERE lobby_id = ? AND player_id = ?", lobby, player) !=
           0;
}

void SetStatus(SQLite::Database& db, std::int64_t lobby, LobbyStatus status) {
    Exec(db, "UPDATE lobbies SET status = ? WHERE id = ?", static_cast<int>(status), lobby);
}

// Frees the player's seat; a waiting lobby that nobody sits in any more is closed.
void Leave(SQLite::Database& db, std::int64_t lobby, std::int64_t player) {
    // Only the seat goes. The row in members stays, and that is the list a win report is checked
    // against.
    Exec(db, "DELETE FROM seats WHERE lobby_id = ? AND player_id = ?", lobby, player);
    // The status is not tested here. Both callers pass only waiting tables, and must, since
    // emptying a full one would mark it aborted.
    if (SeatedCount(db, lobby) == 0) SetStatus(db, lobby, LobbyStatus::Aborted);
}

// A player waits at one table at a time: a new search leaves the tables still filling.
void LeaveWaitingLobbies(SQLite::Database& db, std::int64_t player, std::int64_t except) {
    // The table in `except` keeps its seat, so a repeated request to join it finds the player
    // still there. An `except` of 0 spares no table.
    SQLite::Statement query(db,
                            "SELECT s.lobby_id FROM seats s JOIN lobbies l ON l.id = s.lobby_id "
                            "WHERE s.player_id = ? AND l.status = ? AND l.id <> ?");
    BindAll(query, player, static_cast<int>(LobbyStatus::Waiting), except);
    // The ids are gathered first because Leave deletes from seats, the table this query is still
    // stepping through.
    std::vector<std::int64_t> lobbies;
    while (query.executeStep()) lobbies.push_back(query.getColumn(0).getInt64());
    for (const std::int64_t lobby : lobbies) Leave(db, lobby, player);
}

// Gives the player the lowest free seat: at a table of four with seats 1 and 3 taken, n lists 1 to
// 4 and MIN picks 2. The lobby must have a free seat, or MIN finds nothing; callers ensure this by
// passing only waiting or newly made tables.
void TakeSeat(SQLite::Database& db, const Lobby& lobby, std::int64_t player) {
    const std::int64_t seat =
        QueryInt(db,
                 "WITH RECURSIVE n(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM n WHERE s < ?) "
                 "SELECT MIN(s) FROM n WHERE s NOT IN (SELECT seat FROM seats WHERE lobby_id = ?)",
                 lobby.seats, lobby.id);
    Exec(db, "INSERT INTO seats(lobby_id, seat, player_id) VALUES(?, ?, ?)", lobby.id, seat, player);
    // Someone who left this table and came back may already be listed, and IGNORE keeps the old
    // row.
    Exec(db, "INSERT OR IGNORE INTO members(lobby_id, player_id) VALUES(?, ?)", lobby.id, player);
    // Filling the last seat closes the table within the same transaction, so the next search
    // cannot pick it.
    if (SeatedCount(db, lobby.id) >= lobby.seats) SetStatus(db, lobby.id, LobbyStatus::Full);
}

// Makes the row only and seats nobody. Callers follow with TakeSeat for the owner, without which
// the table would wait with no one at it.
Lobby CreateLobby(Context& c, Lobby lobby, std::int64_t owner, const std::string& node) {
    Exec(c.db,
         "INSERT INTO lobbies(game_type, seats, cup, cup_start, is_private, pin, owner, node, status, "
         "created) "
         "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         lobby.gameType, lobby.seats, lobby.cup, lobby.cupStart, lobby.isPrivate ? 1 : 0, lobby.pin, owner,
         node, static_cast<int>(LobbyStatus::Waiting), c.now);
    // This is the rowid of the connection's latest insert, so no other insert may come between the
    // statement above and this line.
    lobby.id = c.db.getLastInsertRowid();
    return lobby;
}

// "cup_type" comes as the text of a number that may carry a fraction ("1", "1.0").
int CupField(const Context& c) {
    const auto it = c.fields.find("cup_type");
    // Absent and empty both mean a plain table.
    if (it == c.fields.end() || it->second.empty()) return 0;
    const std::string& text = it->second;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // Two digits at most, which also keeps std::stoi below from overflowing.
    bool whole = digits > 0 && digits <= 2;
    if (whole && digits < text.size()) {
        // Either decimal mark is accepted, but zeros alone may follow it, and at least one: "2,00"
        // gives 2, while "2." and "2.5" are refused.
        whole = (text[digits] == '.' || text[digits] == ',') && digits + 1 < text.size();
        for (std::size_t i = digits + 1; whole && i < text.size(); ++i) whole = text[i] == '0';
    }
    if (!whole) throw BadInput("bad number in \"cup_type\"");
    const int cup = std::stoi(text.substr(0, digits));
    if (cup > static_cast<int>(Cup::Royal)) throw BadInput("unknown cup");
    return cup;
}

// FindOpponent answers with number 0 when the player gets no table, for instance after a wrong
// PIN. That is a normal reply, not an error.
Json LobbyNumber(std::int64_t id) {
    Json data;
    data["lobby_id"] = id;
    return data;
}

}  // namespace

// Searches, seat data and the private list call this first, so an overdue table is closed before
// they look. A public table created at 1000 is still open at 1300 and closes from 1301; a private
// one closes from 1601.
void ExpireLobbies(Context& c) {
    Exec(c.db,
         "UPDATE lobbies SET status = ? WHERE status = ? AND created < (CASE is_private WHEN 1 THEN ? ELSE ? "
         "END)",
         static_cast<int>(LobbyStatus::Aborted), static_cast<int>(LobbyStatus::Waiting),
         c.now - kPrivateLobbyLife, c.now - kPublicLobbyLife);
}

// There are three ways to a table: joining a private one by number, opening a private one, or
// taking a matching public one and opening it if none waits. A reply of lobby 0 still commits, so
// the player has by then left any other waiting tables.
Json FindOpponent(Context& c) {
    const std::int64_t player = c.PlayerId();
    Lobby wanted;
    wanted.gameType = static_cast<int>(c.Int("game_type", 1, 1000));
    wanted.seats = static_cast<int>(c.Int("players_count", 2, 4));
    wanted.cup = CupField(c);
    wanted.isPrivate = c.IntOr("is_private", 0, 1, 0) == 1;
    wanted.pin = static_cast<int>(c.IntOr("pin_code", 0, 999, 0));
    const std::int64_t join = c.IntOr("join_lobby", 0, INT32_MAX, 0);
    // The value is not used; reading it refuses a number out of range.
    c.IntOr("try_number", 0, 1000, 1);
    const std::string node = c.TextOr("node", 255);
    if (wanted.cup > 0 && (wanted.isPrivate || join > 0)) throw BadInput("a cup is played at public tables");
    if (wanted.cup > 0 && wanted.seats != CupSeats(static_cast<Cup>(wanted.cup)))
        throw BadInput("wrong number of seats for this cup");

    // Closing overdue tables comes first, so that neither the leaving nor the search below takes
    // them for waiting ones.
    ExpireLobbies(c);
    LeaveWaitingLobbies(c.db, player, join);

    if (join > 0) {
        const auto lobby = LoadLobby(c.db, join);
        // Public tables cannot be joined by number, only through the search.
        if (!lobby || !lobby->isPrivate) return LobbyNumber(0);
        // Tested before the status, so a player who repeats the request gets the same number even
        // after the table has filled.
        if (IsSeated(c.db, lobby->id, player)) return LobbyNumber(lobby->id);
        if (lobby->status != LobbyStatus::Waiting) return LobbyNumber(0);
        // A missing pin_code reads as 0, which fails against a table that has a PIN.
        if (lobby->pin > 0 && c.IntOr("pin_code", 0, 999, 0) != lobby->pin) return LobbyNumber(0);
        TakeSeat(c.db, *lobby, player);
        return LobbyNumber(lobby->id);
    }
    if (wanted.isPrivate) {
        const Lobby lobby = CreateLobby(c, wanted, player, node);
        TakeSeat(c.db, lobby, player);
        return LobbyNumber(lobby.id);
    }
    // A PIN sent with a public search is dropped, so it is not stored with the table.
    wanted.pin = 0;
    if (wanted.cup > 0) {
        // The requested cup must be the one running now. Its start identifies the run, so a
        // knockout in one slot does not carry over to the next.
        const CupSlot slot = CupSlotAt(c.now);
        if (!slot.Running(c.now) || static_cast<int>(slot.cup) != wanted.cup) return LobbyNumber(0);
        SQLite::Statement run(c.db, "SELECT stage FROM cup_runs WHERE player_id = ? AND cup_start = ?");
        BindAll(run, player, slot.start);
        // No row means the player's run has not begun, and they may enter.
        if (run.executeStep() && run.getColumn(0).getInt() <= 0)
            return LobbyNumber(0);  // out, or already won
        wanted.cupStart = slot.start;
    }
    // The lowest id fills first. The slot's start must match as well, so players from two slots of
    // the same cup do not share a table.
    SQLite::Statement open(
        c.db,
        "SELECT id FROM lobbies WHERE status = ? AND is_private = 0 AND game_type = ? AND seats = ? "
        "AND cup = ? AND cup_start = ? ORDER BY id LIMIT 1");
    BindAll(open, static_cast<int>(LobbyStatus::Waiting), wanted.gameType, wanted.seats, wanted.cup,
            wanted.cupStart);
    if (open.executeStep()) {
        // The player has left every waiting table by now, so the one found cannot already hold
        // them.
        const auto lobby = LoadLobby(c.db, open.getColumn(0).getInt64());
        TakeSeat(c.db, *lobby, player);
        return LobbyNumber(lobby->id);
    }
    const Lobby lobby = CreateLobby(c, wanted, player, node);
    TakeSeat(c.db, lobby, player);
    return LobbyNumber(lobby.id);
}

Json GetGameData(Context& c) {
    c.PlayerId();
    const std::int64_t id = c.Int("lobby_id", 1, INT32_MAX);
    ExpireLobbies(c);
    const auto lobby = LoadLobby(c.db, id);
    if (!lobby) throw BadInput("unknown lobby");
    Json game;
    game["players_number"] = lobby->seats;
    // There is a key for each seat the table has, taken or not.
    for (int seat = 1; seat <= lobby->seats; ++seat)
        game["player" + std::to_string(seat)] =
            QueryInt(c.db, "SELECT player_id FROM seats WHERE lobby_id = ? AND seat = ?", id, seat);
    game["is_private"] = lobby->isPrivate ? 1 : 0;
    game["pin"] = lobby->pin;
    game["status"] = static_cast<int>(lobby->status);

    // Holds only the taken seats, keyed by seat number: with seat 2 alone taken, the one key is
    // "2". Starting from an object makes an empty table give {} instead of null.
    Json players = Json::object();
    SQLite::Statement seats(
        c.db,
        "SELECT s.seat, p.id, p.name, p.avatar, p.division, p.level, p.companion FROM seats s "
        "JOIN players p ON p.id = s.player_id WHERE s.lobby_id = ? ORDER BY s.seat");
    BindAll(seats, id);
    while (seats.executeStep()) {
        Json seat;
        const std::int64_t player = seats.getColumn(1).getInt64();
        seat["id"] = player;
        seat["name"] = seats.getColumn(2).getString();
        seat["avatar_new"] = seats.getColumn(3).getInt64();
        seat["division"] = seats.getColumn(4).getInt64();
        seat["level_new"] = seats.getColumn(5).getInt64();
        seat["cups_array"] = CupsArray(c.db, player);
        seat["companion"] = seats.getColumn(6).getInt64();
        players[std::to_string(seats.getColumn(0).getInt())] = std::move(seat);
    }
    Json data;
    data["game_data"] = std::move(game);
    data["player_data"] = std::move(players);
    return data;
}

Json AbortGame(Context& c) {
    const std::int64_t player = c.PlayerId();
    const std::int64_t id = c.Int("lobby_id", 1, INT32_MAX);
    // The field is required and checked, but its value changes nothing.
    c.Int("destroy", 0, 1);
    const auto lobby = LoadLobby(c.db, id);
    if (!lobby) throw BadInput("unknown lobby");
    // Only a table still filling can be left; a full table's game belongs to everyone at it.
    if (lobby->status == LobbyStatus::Waiting && IsSeated(c.db, id, player)) Leave(c.db, id, player);
    Json data;
    data["lobby_id"] = id;
    // The status is read again because Leave may just have closed the table: the last player
    // leaving turns 0 into 2.
    data["status"] = static_cast<int>(LoadLobby(c.db, id)->status);
    return data;
}

Json GetPrivateGames(Context& c) {
    c.PlayerId();
    ExpireLobbies(c);
    // The newest 50 tables. "joined" counts the seats held now, so someone who has left is not in
    // it.
    SQLite::Statement query(
        c.db,
        "SELECT l.id, l.pin, (SELECT COUNT(*) FROM seats s WHERE s.lobby_id = l.id), l.seats, "
        "p.avatar, p.name FROM lobbies l JOIN players p ON p.id = l.owner "
        "WHERE l.status = ? AND l.is_private = 1 ORDER BY l.id DESC LIMIT 50");
    BindAll(query, static_cast<int>(LobbyStatus::Waiting));
    // Made an array at once, so that with no open games the reply holds [] and not null.
    Json games = Json::array();
    while (query.executeStep()) {
        Json game;
        game["id"] = query.getColumn(0).getInt64();
        game["pin"] = query.getColumn(1).getInt();
        game["joined"] = query.getColumn(2).getInt64();
        game["players_number"] = query.getColumn(3).getInt();
        game["avatar"] = query.getColumn(4).getInt64();
        game["owner_name"] = query.getColumn(5).getString();
        games.push_back(std::move(game));
    }
    Json data;
    data["games_list"] = std::move(games);
    return data;
}

// Records a table's one win, then at a cup table moves the winner's run on and ends the runs of
// the other members. A member without a run row counts as still in the cup and is marked out; a
// run already ended is left as it is.
Json IWinNetworkGame(Context& c) {
    const std::int64_t player = c.PlayerId();
    // Zero is allowed here, and a number that names no table is answered with "counted" false
    // instead of an error.
    const std::int64_t id = c.Int("lobby_id", 0, INT32_MAX);
    Json data;
    data["counted"] = false;
    const auto lobby = LoadLobby(c.db, id);
    // A win counts once a table, and only for someone who sat at it.
    if (!lobby ||
        QueryInt(c.db, "SELECT COUNT(*) FROM members WHERE lobby_id = ? AND player_id = ?", id, player) ==
            0 ||
        QueryInt(c.db, "SELECT COUNT(*) FROM online_wins WHERE lobby_id = ?", id) != 0)
        return data;
    // Later reports for the table are stopped by this row. The check and the insert share one
    // write transaction, so two reports cannot both count.
    Exec(c.db, "INSERT INTO online_wins(lobby_id, player_id, cup, at) VALUES(?, ?, ?, ?)", id, player,
         lobby->cup, c.now);
    Exec(c.db, "UPDATE players SET division_wins = division_wins + 1 WHERE id = ?", player);
    // Adds a win and no game.
    AddToStandings(c, player, 0, 1, 0);
    data["counted"] = true;

    if (lobby->cup == 0) return data;
    // The slot comes from the table, not from the present time, because the game may end after its
    // slot has closed.
    const CupSlot slot = CupSlotAt(lobby->cupStart);
    // A slot that ends at 10:00 takes wins until just before 10:15. Later ones keep the division
    // and standings win recorded above, but move no cup.
    if (c.now >= slot.end + kCupGrace) return data;
    SQLite::Statement run(c.db, "SELECT stage FROM cup_runs WHERE player_id = ? AND cup_start = ?");
    BindAll(run, player, lobby->cupStart);
    const int stage = run.executeStep() ? run.getColumn(0).getInt() : kFirstCupStage;
    if (stage <= 0) return data;
    // Stages halve towards the final: 4 becomes 2, 2 becomes 1, and a win at stage 1 takes the
    // cup.
    const int next = stage == 1 ? static_cast<int>(CupRun::Won) : stage / 2;
    Exec(c.db, "INSERT OR REPLACE INTO cup_runs(player_id, cup_start, stage) VALUES(?, ?, ?)", player,
         lobby->cupStart, next);
    if (next == static_cast<int>(CupRun::Won)) {
        Exec(c.db, "INSERT INTO cup_wins(player_id, cup, at) VALUES(?, ?, ?)", player, lobby->cup, c.now);
        AddToStandings(c, player, 0, 0, 1);
        // The prize is stored as a delivery and waits there until RecordVisit puts it in a profile
        // reply.
        const CupPrize prize = PrizeOf(static_cast<Cup>(lobby->cup));
        Exec(c.db,
             "INSERT INTO deliveries(player_id, level, keys, crystals, skill_type, skill_count) "
             "VALUES(?, 0, ?, ?, ?, ?)",
             player, prize.keys, prize.crystals, prize.gadget, prize.gadgetCount);
    }
    // The others at the table lost to the winner and leave this cup.
    Exec(c.db,
         "INSERT OR REPLACE INTO cup_runs(player_id, cup_start, stage) SELECT m.player_id, ?, ? FROM members "
         "m "
         "WHERE m.lobby_id = ? AND m.player_id <> ? AND COALESCE((SELECT r.stage FROM cup_runs r "
         "WHERE r.player_id = m.player_id AND r.cup_start = ?), 1) > 0",
         lobby->cupStart, static_cast<int>(CupRun::Out), id, player, lobby->cupStart);
    data["cup_stage"] = next;
    return data;
}

Json AddTrophy(Context& c) {
    const std::int64_t player = c.PlayerId();
    // With the range held to 4 and 5, the else branch below can only mean 5. The column name
    // cannot be a bound parameter, hence two statements.
    const std::int64_t trophy = c.Int("trophy_id", 4, 5);
    Exec(c.db,
         trophy == 4 ? "UPDATE players SET trophy4 = trophy4 + 1 WHERE id = ?"
                     : "UPDATE players SET trophy5 = trophy5 + 1 WHERE id = ?",
         player);
    return Json::object();
}

}  // namespace server::detail
