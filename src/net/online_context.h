#pragma once
// What the online screens need from the rest of the application, in one place on the resident scene: the
// next-game choice, the API call and the booking of a network result. The application's composition fills
// it from the profile and the HTTP client; tests and the lab fill it with the server's logic in process.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace engine {
class World;
}

namespace tarvik {

// The fields of the next-game choice that online play reads and writes.
struct NetGameChoice {
    std::int64_t playerId = 0;
    std::string playerName = "Player";
    int playerLevel = 1;
    int playersCount = 2;
    int gameTypeID = 2;
    int lobbyId = 0;
    int isPrivate = 0;
    int pin_code = 0;
    int joinLobby = 0;
    bool is_tournament = false;
    bool is_network = false;
    int botGroup = 0;
    double cupCurrent = 0;
    std::string gameTypeName;  // the variant's picture name without its "type-"
    bool transfer = true;      // the variant of the online table
};

using ApiFields = std::vector<std::pair<std::string, std::string>>;
// ok false: no reply; data: the reply's data text.
using ApiReply = std::function<void(bool ok, const std::string& data)>;

class OnlineContext : public engine::Component {
  public:
    NetGameChoice choice;
    // Sends an API method with its fields; the reply comes later on the main thread.
    std::function<void(const std::string& method, ApiFields fields, ApiReply reply)> api;
    // This device's global seat at the current online table (0: none).
    int ownGlobalSeat = 0;
    // Rows of the bot groups table.
    int botGroupRows = 3;
    // The end of a network game, in global seats (0: none), for observers; the result window books it.
    std::function<void(int winner, int loser)> bookResult;
    // The profile keeps the next-game choice: `pull` reads it into `choice` when a screen opens, `push`
    // writes `choice` back before the screen hands on. Both empty: `choice` is the only copy.
    std::function<void(NetGameChoice&)> pull;
    std::function<void(const NetGameChoice&)> push;
    void Pull() {
        if (pull) pull(choice);
    }
    void Push() {
        if (push) push(choice);
    }

    // The first context among the world's objects, or null.
    static OnlineContext* Find(engine::World& world);
};

}  // namespace tarvik
