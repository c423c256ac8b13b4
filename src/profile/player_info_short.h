#pragma once
// The summary of one seated player that the tables and the lobby fill and the result window reads.

#include <cstdint>
#include <string>

namespace tarvik {

struct PlayerInfoShort {
    std::string name;
    int level = 0;
    int division = 1;
    // A content avatar id written as text (from the server), or a picture name (a bot).
    std::string avatar;
    // The server id; -1 for a bot shown in the lobby, 0 when unknown.
    std::int64_t player_id = 0;
    int player_number = 0;  // the seat, 1 to 4
};

}  // namespace tarvik
