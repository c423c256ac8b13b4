// What a result window needs from the player's profile: the next-game choice it reads and the bookings
// it makes. The profile plugs its own implementation in; without one (a table started on its own, tests,
// the lab) a local book keeps the same bookings in memory so they can be checked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class World;
}  // namespace engine

namespace tarvik {

// One side of a finished card game. `isPerson` marks the person on this device: a player without an
// account has id 0 like every bot, so the seat, not the id, tells who the person is.
struct ResultSide {
    std::string name;
    int level = 0;
    std::string avatar;
    std::int64_t player_id = 0;
    bool isPerson = false;
};

enum class Booking : std::uint8_t {
    SingleWon,
    SingleLose,
    SingleNeutral,
    NetworkWon,
    NetworkLose,
    NetworkNeutral,
    SolitaireWon
};

class ResultBook {
  public:
    virtual ~ResultBook() = default;

    // The next-game choice and profile values the window reads.
    virtual bool IsNetwork() const = 0;
    virtual int Difficulty() const = 0;
    virtual int PlayersCount() const = 0;
    virtual bool DoubleKeys() const = 0;
    virtual std::string PersonName() const = 0;
    virtual int PersonLevel() const = 0;
    virtual std::string GameScene() const = 0;
    virtual int GameTypeId() const = 0;

    virtual void Book(Booking booking) = 0;
    // Returns the id of the new solitaire log row.
    virtual std::int32_t SolitaireWon(int moves, int seconds) = 0;
    virtual void ChangeKeys(int delta) = 0;
    virtual void RequestProfile() = 0;
    virtual void SendGameStat(int kind) = 0;
    // Leaving for the selection: the flags that reopen it, the network flags cleared.
    virtual void ReopenSelection() = 0;
    virtual void ClearNetwork() = 0;
    virtual void ClearTournament() = 0;

    struct SolitaireRecord {
        std::int32_t id = 0;
        std::int64_t date = 0;  // Unix seconds
        int moves = 0;
        int seconds = 0;
    };
    // The local records of the current solitaire and its best moves and time (0 when none).
    virtual std::vector<SolitaireRecord> SolitaireLog() const = 0;
    virtual int BestMoves() const = 0;
    virtual int BestSeconds() const = 0;
    // The person's account id (0 without one).
    virtual std::int64_t PersonId() const = 0;
    // Reports a solitaire win to the server, which answers with its best results; `reply` gets the
    // reply's data (empty when there is none), unless `owner` is gone by then.
    virtual void RequestSolitaireStats(int moves, int seconds, std::function<void(const std::string&)> reply,
                                       const engine::Component* owner) = 0;
};

// The in-memory book used when no profile is present.
class LocalResultBook : public ResultBook {
  public:
    bool network = false;
    int difficulty = 4;
    int players = 2;
    bool doubleKeys = false;
    std::string name = "Player";
    int level = 1;
    std::string scene = "SinglePlayer";
    int gameTypeId = 1;

    std::vector<Booking> bookings;
    std::int64_t keys = 0;
    int profileRequests = 0;
    std::vector<int> gameStats;
    std::vector<SolitaireRecord> log;
    int bestMoves = 0, bestSeconds = 0;
    bool reopenSelection = false;

    bool IsNetwork() const override { return network; }
    int Difficulty() const override { return difficulty; }
    int PlayersCount() const override { return players; }
    bool DoubleKeys() const override { return doubleKeys; }
    std::string PersonName() const override { return name; }
    int PersonLevel() const override { return level; }
    std::string GameScene() const override { return scene; }
    int GameTypeId() const override { return gameTypeId; }
    void Book(Booking booking) override { bookings.push_back(booking); }
    std::int32_t SolitaireWon(int moves, int seconds) override;
    void ChangeKeys(int delta) override { keys += delta; }
    void RequestProfile() override { ++profileRequests; }
    void SendGameStat(int kind) override { gameStats.push_back(kind); }
    void ReopenSelection() override { reopenSelection = true; }
    void ClearNetwork() override { network = false; }
    void ClearTournament() override {}
    std::vector<SolitaireRecord> SolitaireLog() const override { return log; }
    int BestMoves() const override { return bestMoves; }
    int BestSeconds() const override { return bestSeconds; }
    std::int64_t personId = 0;
    std::int64_t PersonId() const override { return personId; }
    // The reports asked for: moves and seconds; a test answers through `statsReply`.
    std::vector<std::pair<int, int>> statsRequests;
    std::function<void(const std::string&)> statsReply;
    void RequestSolitaireStats(int moves, int seconds, std::function<void(const std::string&)> reply,
                               const engine::Component*) override {
        statsRequests.emplace_back(moves, seconds);
        statsReply = std::move(reply);
    }
};

// The book of a world: the one the profile installed, else a local one kept by the world's registry
// object (created on first use, so every table of the world shares it).
ResultBook& ResultBookOf(engine::World& world);
// The book over the player's profile when the world's registry has one, else null.
std::unique_ptr<ResultBook> MakeProfileResultBook(engine::World& world);
// The world's local book (tools and tests install it to check the bookings).
LocalResultBook& LocalResultBookOf(engine::World& world);
// Installs a book for a world (the profile, or a test's own); null returns to the local one.
void SetResultBook(engine::World& world, ResultBook* book);

}  // namespace tarvik
