#pragma once
// Shared by the action handlers of the API: the request context, field readers and reply helpers.
// Private to the server library.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/api.h"
#include "server/core/presence.h"
#include "server/core/side_ranks.h"
#include "server/core/store.h"

namespace server::detail {

using Json = nlohmann::ordered_json;

// Thrown for a request that cannot be served as sent; it becomes HTTP 400 and its transaction is
// rolled back.
class BadInput : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Context {
    SQLite::Database& db;
    const ApiOptions& options;
    const Fields& fields;
    std::int64_t now;
    SideRanks& ranks;
    Presence& presence;
    // What the write phase leaves for memory once its transaction has committed.
    std::vector<std::function<void()>> afterCommit;
    // A password digest made before the write phase, so that hashing holds no lock.
    std::string digest;
    // Set before the write phase when it would change nothing.
    bool skipWrite = false;

    // A decimal integer field within [min, max].
    std::int64_t Int(std::string_view name, std::int64_t min, std::int64_t max) const;
    // As Int, but `fallback` when the field is absent.
    std::int64_t IntOr(std::string_view name, std::int64_t min, std::int64_t max,
                       std::int64_t fallback) const;
    // A field of printable UTF-8 text of 1 to `maxChars` characters, without surrounding spaces.
    std::string Text(std::string_view name, std::size_t maxChars) const;
    // A field of printable UTF-8 text of at most `maxChars` characters, empty when absent.
    std::string TextOr(std::string_view name, std::size_t maxChars) const;
    // The "id" field naming a registered player.
    std::int64_t PlayerId() const;
    bool Has(std::string_view name) const { return fields.find(name) != fields.end(); }
};

bool IsCleanText(std::string_view text, std::size_t maxChars);
std::string Dump(const Json& json);

// Actions. Each returns the reply's data document; "action" is added by the caller. An action that
// both writes and reads much is served in two phases: its writes under the lock, its reads beside
// the other requests' reads.
Json RegisterUser(Context& c);
Json PrepareVisit(Context& c);
Json RecordVisit(Context& c);
Json GetUserData(Context& c);
Json RenameUser(Context& c);
Json PrepareAccount(Context& c);
Json AuthorizeUser(Context& c);
Json LoginUser(Context& c);
Json SetAdid(Context& c);
Json UpdateDivision(Context& c, bool help);
Json GetNode(Context& c);
Json CheckRuProxy(Context& c);

Json FindOpponent(Context& c);
Json GetGameData(Context& c);
Json AbortGame(Context& c);
Json GetPrivateGames(Context& c);
Json IWinNetworkGame(Context& c);
Json AddTrophy(Context& c);

Json GameStats(Context& c);
Json GameStartStats(Context& c);
Json SideGameScore(Context& c, std::string_view game);
Json SolitaireStat(Context& c);
Json GetLeaderboards(Context& c);
Json Feedback(Context& c);

// Pieces used by more than one file.
Json CupsArray(SQLite::Database& db, std::int64_t playerId);
void ExpireLobbies(Context& c);
void CountOnlineGame(Context& c, std::int64_t playerId);
// Adds to the player's row of every leaderboard period now running.
void AddToStandings(Context& c, std::int64_t playerId, int games, int wins, int cups);

// Lobby status codes as the seat data reports them.
enum class LobbyStatus : int { Waiting = 0, Full = 1, Aborted = 2 };

// A player counts as online for this long after a visit.
inline constexpr std::int64_t kOnlineWindow = 5 * 60;

// A waiting lobby is closed when it has not filled within this many seconds.
inline constexpr std::int64_t kPublicLobbyLife = 5 * 60;
inline constexpr std::int64_t kPrivateLobbyLife = 10 * 60;

}  // namespace server::detail
