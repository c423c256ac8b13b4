#pragma once
// The rules that keep the devices of one online table in step: seat numbering from the server's global
// seats, the shared shuffle, the online deal and first attacker, and moves to and from hub messages.

#include <optional>
#include <string>
#include <string_view>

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
void StartOnlineGame(TableState& table, int hostLocalSeat, int myGlobalID, const RandomInt& draw);

// The winner among the seats that ran out (not the defender), the first in global seat order; the
// defender when it alone ran out; 0 when nobody did.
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
