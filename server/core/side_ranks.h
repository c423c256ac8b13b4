#pragma once
// Every player's best score in each side game, ordered, so that a player's place among all players is
// found without counting rows: by board size and over all sizes together. It mirrors the kept table of
// bests, which it is loaded from, and takes each new best once its transaction has committed.

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <functional>
#include <map>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace server {

struct SideRank {
    std::int64_t position = 0;  // 1 for the best score; 0 when the player has none
    std::int64_t leader = 0;    // the best score of all; 0 when nobody has one
};

class SideRanks {
  public:
    // The board of a game over all sizes together.
    static constexpr std::int64_t kAllSizes = -1;

    void Load(SQLite::Database& db);
    // A score the player reached; kept when it beats the player's best on its board and over all sizes.
    void Offer(const std::string& game, std::int64_t diff, std::int64_t player, std::int64_t score);
    SideRank Rank(const std::string& game, std::int64_t diff, std::int64_t player) const;

  private:
    // Ordered best first: (-score, player), so that the places before a key are the better scores.
    using Key = std::pair<std::int64_t, std::int64_t>;
    using Ordered = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                     __gnu_pbds::tree_order_statistics_node_update>;
    struct Board {
        Ordered order;
        std::unordered_map<std::int64_t, std::int64_t> best;  // by player
    };

    static void Raise(Board& board, std::int64_t player, std::int64_t score);

    mutable std::shared_mutex mutex_;
    std::map<std::pair<std::string, std::int64_t>, Board, std::less<>> boards_;
};

}  // namespace server
