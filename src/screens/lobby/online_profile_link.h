#pragma once
// Ties the online context to the application's services: API calls go through the HTTP client, the
// next-game choice lives in the profile, and a network result is booked there.

namespace tarvik {

class OnlineContext;
struct NetGameChoice;

// Online tables play the variant of row 2 of the single games: its id and name go into the choice, so
// that neither the online table nor a bot game that stands in for it plays whatever was chosen offline.
void ChooseOnlineVariant(NetGameChoice& choice);

// The lobby's hand-over to a table: the game start is reported and booked as a network game, with bots
// or without.
void BookNetworkGameStart(bool withBots);

// Looks the services up in the registry at each use, so the order in which "Main" composes them does not
// matter; without them the calls do nothing and the choice stays where it is.
void LinkOnlineToProfile(OnlineContext& context);

}  // namespace tarvik
