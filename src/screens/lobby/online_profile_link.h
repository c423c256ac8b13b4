#pragma once
// Ties the online context to the application's services: API calls go through the HTTP client, the
// next-game choice lives in the profile, and a network result is booked there.

namespace tarvik {

class OnlineContext;

// Looks the services up in the registry at each use, so the order in which "Main" composes them does not
// matter; without them the calls do nothing and the choice stays where it is.
void LinkOnlineToProfile(OnlineContext& context);

}  // namespace tarvik
