#pragma once
// The card table of the scene "MultiPlayer": each device sees its person in seat 1, the host deals from
// the shared seed, every move made here is published before it takes effect, and the moves of the other
// devices are held, in order, until this table has finished dealing and animating.
//
// The table's scene component from the single-player game is being finished; until it lands this class
// drives the rules' table value itself and stands for the animation by a busy time per step. Its steps
// (deal, apply a move, the result) are the ones that will override the table's virtual steps.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/random.h"
#include "games/tarvik/rules.h"

namespace tarvik {

class Online;
class OnlineContext;

class GameManagerMultiplayer : public engine::Component {
  public:
    engine::Ref<Online> online;
    int myGlobalID = 0;
    std::int32_t GameRandomSeed = 0;
    bool noAnswerFromServer = true;
    bool isGameStarted = false;
    int totalPlayers = 2;

    // Seconds that a step keeps the table busy (the deal's flights, a card's flight).
    float dealSecondsPerCard = 0.1f;
    float moveSeconds = 0.3f;
    // The mover's time: seat 1's person, and every other seat as this device waits for its move.
    float ownTurnSeconds = 20, otherTurnSeconds = 25;
    static constexpr int kTimeoutsToLeave = 3;

    // The person's choice when seat 1 must move; none: not yet. The card input sets it in the game, the
    // lab a policy.
    std::function<std::optional<Move>(const TableState&)> person;
    // Called after every applied move and at the end, for comparison between devices.
    std::function<void(const GameManagerMultiplayer&)> onStep;

    const TableState& Table() const { return table_; }
    bool Dealt() const { return dealt_; }
    bool Finished() const { return finished_; }
    bool Busy() const;
    std::size_t HeldMoves() const { return inbox_.size(); }
    int GlobalToLocalPlayer(int global) const;
    int LocalToGlobalPlayer(int local) const;
    // Faults seen: a received move that is not legal here (the tables have parted).
    const std::vector<std::string>& Faults() const { return faults_; }
    int Timeouts(int localSeat) const { return timeouts_.at(static_cast<std::size_t>(localSeat - 1)); }

    // The person's move from the card input; ignored unless seat 1 moves and it is legal.
    bool PlayPersonMove(const Move& move);
    // The hub hand-over: moves are held until the table is ready for them.
    void MainThreadListener(const std::string& action, const std::string& message);
    // The seat data reply of "getGameData".
    void GameDataListener(const std::string& data);

  protected:
    void Start() override;
    void Update() override;

  private:
    void StartTheGame();
    void NewGame();
    void Shuffle(std::int32_t seed);
    void ApplyHeld();
    bool ApplyMove(int seat, const Move& move);
    void Finish();
    void ChooseWinnerInGlobalOrder(int winnerBefore);
    void RestartTimer();
    void TimeIsOut();
    void TakeOut(int seat);

    OnlineContext* context_ = nullptr;
    TableState table_;
    // The table's own generator, seeded with the shared seed: music, sounds and chat draw elsewhere.
    engine::Random tableRandom_;
    std::deque<std::pair<std::string, std::string>> inbox_;
    double busyUntil_ = 0;
    bool dealt_ = false;
    bool finished_ = false;
    std::vector<std::string> faults_;
    std::array<int, kMaxSeats> timeouts_{};
    double turnEndsAt_ = 0;
    int timedMover_ = 0;
};

}  // namespace tarvik
