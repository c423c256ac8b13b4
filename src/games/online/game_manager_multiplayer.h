#pragma once
// The card table of the scene "MultiPlayer": the single-player table with its cards, drags, windows and
// result window, whose steps are replaced where online play differs. Each device sees its person in
// seat 1 and numbers the others from the server's global seats; the host deals from a seed it publishes
// and every device shuffles the same deck with it; every move made here is published before it takes
// effect, and the moves of the other devices are held, in order, until this table has finished dealing
// and animating. There are no bots: a seat that does not move runs out of time on every device alike.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/random.h"
#include "games/tarvik/game_manager.h"

namespace tarvik {

class Online;
class OnlineContext;

// What the server's seat data says of one seat.
struct OnlineSeat {
    std::int64_t id = 0;
    std::string name;
    int level = 0;
    int avatarID = 0;
    int division = 0;
    std::array<int, 6> cups{};
    int companion = 0;
};

class GameManagerMultiplayer : public GameManager {
  public:
    engine::Ref<Online> online;
    int myGlobalID = 0;
    std::int32_t GameRandomSeed = 0;
    bool noAnswerFromServer = true;
    bool isGameStarted = false;
    int totalPlayers = 2;
    engine::SceneObject* menuButton = nullptr;

    // The mover's time: seat 1's person, and every other seat as this device waits for its move. After a
    // time-out the seat's next ring is short; the other devices wait for it longer by the same margin.
    float ownTurnSeconds = 20, otherTurnSeconds = 25, ownPenaltySeconds = 5;
    static constexpr int kTimeoutsToLeave = 3;

    // The person's choice when seat 1 must move; none: not yet. The lab and tests set a policy; in the
    // game the card input and the buttons make the moves.
    std::function<std::optional<Move>(const TableState&)> person;
    // Called after every applied move and at the end, for comparison between devices.
    std::function<void(const GameManagerMultiplayer&)> onStep;

    const TableState& Table() const { return table; }
    bool Dealt() const { return dealt_; }
    bool Finished() const { return finished_; }
    std::size_t HeldMoves() const { return inbox_.size(); }
    int GlobalToLocalPlayer(int global) const;
    int LocalToGlobalPlayer(int local) const;
    // Faults seen: a received move that is not legal here (the tables have parted).
    const std::vector<std::string>& Faults() const { return faults_; }
    int Timeouts(int localSeat) const { return timeouts_.at(static_cast<std::size_t>(localSeat - 1)); }
    // The length of the mover's current ring (0 while none runs).
    double TurnSeconds() const { return timerArmed_ ? turnSeconds_ : 0; }
    double TurnStartedAt() const { return turnStartedAt_; }
    float PenaltySeconds(int localSeat) const;

    // The person's move, as the card input makes it; ignored unless seat 1 moves and it is legal.
    bool PlayPersonMove(const Move& move) { return PlayMove(move); }
    // The hub hand-over: moves are held until the table is ready for them.
    void MainThreadListener(const std::string& action, const std::string& message);
    // The seat data reply of "getGameData".
    void GameDataListener(const std::string& data);

    // --- The table's steps, online ---
    void UpdateAvatars() override;
    void IamDone() override { IamDone(false); }
    void IamDone(bool fromNetwork);
    void GiveMeMoreCardsToGrab() override { GiveMeMoreCardsToGrab(false); }
    void GiveMeMoreCardsToGrab(bool fromNetwork);
    void TimeIsOut() override;
    void ShowChatMessage(int id, int type) override;
    void ShowingChatMessage(int id, int type, int globalPlayerID, bool fromNetwork);
    // The online set-up: the seat data, the channel and the start watchdog; the deal waits for the seed.
    void StartRound() override;
    // A move of seat 1 is published first; a move of another seat is one received. Both run through the
    // table's own step, with the online throw-in rule.
    bool PlayMove(const Move& move) override;
    void AskNextMover() override;
    // Online games are analysed by the online rules (no difficulty or variant filter).
    void AnalyzeGame(int loser, int winner) override;
    // The state snapshot "sync" (for diagnosis; receivers ignore it).
    std::string SyncInfo() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    RandomInt Draws() const override;
    engine::Routine ShowMyCard(int card) override;

  private:
    void InitOnlineSettings();
    void StartTheGame();
    void NewGame();
    void Shuffle(std::int32_t seed);
    void ApplyHeld();
    bool ApplyRemote(const std::string& action, const std::string& message);
    bool CoalesceFirstAttack(const std::string& action, const std::string& message);
    void Finish();
    void ChooseWinnerInGlobalOrder(int winnerBefore);
    void RestartTimer();
    // Takes the seat out of the game; true when that ends it.
    bool TakeOut(int seat);
    // The opener's pass on its behalf: the empty bout ends.
    bool PassOpeningTurn();
    void Refuse(const std::string& what);
    void CloseChoiceWindows();
    // The automatic moves of seat 1: the trump ace, four pairs and all four.
    bool AutomaticMove();
    void ReturnToMenu();

    OnlineContext* context_ = nullptr;
    // The table's own generator, seeded with the shared seed: music, sounds and chat draw elsewhere.
    mutable engine::Random tableRandom_;
    std::deque<std::pair<std::string, std::string>> inbox_;
    bool dealt_ = false;
    bool finished_ = false;
    bool publishing_ = true;  // false while a time-out moves on a seat's behalf
    std::optional<MoveKind> lastMove_;
    std::vector<std::string> faults_;
    std::array<int, kMaxSeats> timeouts_{};
    std::array<bool, kMaxSeats> skipped_{};  // the seat's last ring ran out
    std::array<OnlineSeat, kMaxSeats> records_{};
    double turnEndsAt_ = 0, turnStartedAt_ = 0, turnSeconds_ = 0;
    int timedMover_ = 0;
    bool timerArmed_ = false;
    bool allFourPending_ = false;
};

}  // namespace tarvik
