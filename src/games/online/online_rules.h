#pragma once
// The rules that keep the devices of one online table in step: seat numbering from the server's global
// seats, the shared shuffle, the online deal and first attacker, and moves to and from hub messages.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/tarvik/rules.h"

namespace tarvik::online {

// Local seat 1 is this device; global seats are the server's.
int GlobalToLocalPlayer(int global, int myGlobalID, int seats);
int LocalToGlobalPlayer(int local, int myGlobalID, int seats);

// The card with this object name, or -1.
int FindCard(const TableState& table, std::string_view name);

// A new game from the shared seed's draws: the plain remove-and-insert shuffle (no variant step), the
// deal from the host's seat, and the first attacker: the lowest trump, else one drawn global seat. The
// draws come only from `draw`, so nothing else on the device can shift them.
// The first attacker's lowest trump, when one decided, is in the log's first-attacker event for every
// seat (the own seat's too: the table shows it lifted).
void StartOnlineGame(TableState& table, int hostLocalSeat, int myGlobalID, const RandomInt& draw,
                     EventLog* log = nullptr);

// While it lives, a table step asks every seat that has not passed to throw in, whatever its cards:
// at the online table each person decides (or passes, or lets the time run out). The rules' "any card
// may join" check stands in for it; a move's own legality is tested before, under the table's rules.
class OnlineThrowIns {
  public:
    explicit OnlineThrowIns(TableState& table);
    ~OnlineThrowIns();
    OnlineThrowIns(const OnlineThrowIns&) = delete;
    OnlineThrowIns& operator=(const OnlineThrowIns&) = delete;

  private:
    TableState& table_;
    Variant saved_;
};

// While it lives, a table step keeps the list of the seats that attacked over the whole game: the
// table's own new bout starts it afresh, while at the online table every seat that has attacked so far
// cheers on each take. The current bout's attackers are its last `AttackCardCount` entries.
class GameLongAttackers {
  public:
    GameLongAttackers(TableState& table, const Move& move);
    ~GameLongAttackers();
    GameLongAttackers(const GameLongAttackers&) = delete;
    GameLongAttackers& operator=(const GameLongAttackers&) = delete;

  private:
    TableState& table_;
    std::vector<int> list_;  // the list before the step, with the cards the step lays
    int turn_;
};

// The seats that laid the attack cards now on the table, one entry per card.
std::vector<int> BoutAttackers(const TableState& table);

// Whether the mover opens the bout: the table is empty and the mover attacks.
bool OpensTheBout(const TableState& table);
// The opener passes its turn (its time ran out): it counts as passed and the bout ends with nothing on
// the table, as after the last pass; the defender attacks next.
void PassOpeningTurn(TableState& table, const RandomInt& draw, EventLog* log = nullptr);

// The automatic moves of the person in seat 1, as each is decided when seat 1 is asked.
// Trump ace: seat 1 defends against the trump ace and must take, unless it could pass the attack on
// (the transfer game, nothing beaten yet, an ace in hand, room, and a next seat other than seat 1 that
// holds enough cards).
bool MustTakeTrumpAce(const TableState& table);
// Four pairs: eight cards, the attack of one rank beaten by one rank: seat 1, chosen to throw in, passes.
bool FourPairsOnTable(const TableState& table);
// All four of a rank on the table while the defender takes: seat 1, chosen to throw in, passes.
bool AllFourOnTable(const TableState& table);

// The rank index of the ace.
inline constexpr int kAceValue = 12;

// The winner among the seats that ran out (not the defender), the first in global seat order; the
// defender when it alone ran out; 0 when nobody did. A seat taken out for its time-outs, or the loser,
// holds no cards but has not won.
int FirstWinnerInGlobalOrder(const TableState& table, int myGlobalID);

// A move as a hub message (action, payload), and back. The payload of a beat is the JSON of the
// card-to-beat record.
struct HubMove {
    std::string action;
    std::string message;
};
HubMove ToHub(const TableState& table, const Move& move);
std::optional<Move> FromHub(const TableState& table, const std::string& action, const std::string& message);
bool IsMoveAction(std::string_view action);

}  // namespace tarvik::online
