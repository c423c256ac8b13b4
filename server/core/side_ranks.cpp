/*
 * Keeps leaderboards in memory, one for each game and size plus one for each game over all sizes.
 * Load fills them from the database and Offer adds new scores, both through Raise, which keeps a
 * player's best in a map and in an ordered set that must agree. Rank reads under a shared lock,
 * while the writers take the lock exclusively.
 */
#include "server/core/side_ranks.h"

#include <SQLiteCpp/Statement.h>

#include <limits>
#include <mutex>

namespace server {

void SideRanks::Raise(Board& board, std::int64_t player, std::int64_t score) {
    const auto [it, fresh] = board.best.try_emplace(player, score);
    if (!fresh) {
        if (it->second >= score) return;
        // The set finds an entry by its score, so the old key must go before the stored best
        // changes.
        board.order.erase(Key{-it->second, player});
        it->second = score;
    }
    // Scores are negated so that the highest comes first in ascending order.
    board.order.insert(Key{-score, player});
}

void SideRanks::Load(SQLite::Database& db) {
    std::unique_lock lock(mutex_);
    boards_.clear();
    SQLite::Statement rows(db, "SELECT game, diff, player_id, score FROM side_bests");
    while (rows.executeStep()) {
        const std::string game = rows.getColumn(0).getString();
        const std::int64_t player = rows.getColumn(2).getInt64();
        const std::int64_t score = rows.getColumn(3).getInt64();
        Raise(boards_[{game, rows.getColumn(1).getInt64()}], player, score);
        // Raise ignores lower scores, so this board ends up with the player's best over all sizes,
        // whatever the order of the rows.
        Raise(boards_[{game, kAllSizes}], player, score);
    }
}

void SideRanks::Offer(const std::string& game, std::int64_t diff, std::int64_t player, std::int64_t score) {
    std::unique_lock lock(mutex_);
    Raise(boards_[{game, diff}], player, score);
    Raise(boards_[{game, kAllSizes}], player, score);
}

SideRank SideRanks::Rank(const std::string& game, std::int64_t diff, std::int64_t player) const {
    std::shared_lock lock(mutex_);
    // Uses find because operator[] would add an empty board, a write under a shared lock.
    const auto board = boards_.find(std::pair{game, diff});
    if (board == boards_.end() || board->second.order.empty()) return {};
    SideRank rank;
    rank.leader = -board->second.order.begin()->first;
    const auto own = board->second.best.find(player);
    // A player without a score still gets the leader's score, with `position` left at its default.
    if (own == board->second.best.end()) return rank;
    // Players with an equal score share a place: count only the strictly better ones.
    const Key firstOfScore{-own->second, std::numeric_limits<std::int64_t>::min()};
    // With scores 90, 70 and 70 the keys start with -90, -70 and -70; one key lies before the
    // first -70, so both players get position 2.
    rank.position = 1 + static_cast<std::int64_t>(board->second.order.order_of_key(firstOfScore));
    return rank;
}

}  // namespace server
