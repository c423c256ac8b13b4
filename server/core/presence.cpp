/*
 * Counts distinct recent players with a queue of visits in time order and a map of each player's
 * latest visit. Visit adds to both, and Count first removes what has expired, so its work depends
 * on the expired visits and not on the number of players.
 */
#include "server/core/presence.h"

#include <SQLiteCpp/Statement.h>

namespace server {

void Presence::Load(SQLite::Database& db, std::int64_t now) {
    // Sorted because Forget stops at the first visit still inside the window.
    SQLite::Statement rows(db, "SELECT id, last_seen FROM players WHERE last_seen >= ? ORDER BY last_seen");
    rows.bind(1, now - window_);
    while (rows.executeStep()) Visit(rows.getColumn(0).getInt64(), rows.getColumn(1).getInt64());
}

void Presence::Visit(std::int64_t player, std::int64_t at) {
    std::lock_guard lock(mutex_);
    visits_.emplace_back(at, player);
    last_[player] = at;
}

// The caller must hold `mutex_`.
void Presence::Forget(std::int64_t now) {
    // A visit leaves the window; its player goes with it unless a later visit is still inside.
    while (!visits_.empty() && visits_.front().first < now - window_) {
        const auto [at, player] = visits_.front();
        visits_.pop_front();
        const auto it = last_.find(player);
        // With a window of 60 and visits at 100 and 150, at 170 the visit at 100 leaves the queue,
        // but the player stays because 150 is later.
        if (it != last_.end() && it->second <= at) last_.erase(it);
    }
}

std::int64_t Presence::Count(std::int64_t now) {
    std::lock_guard lock(mutex_);
    Forget(now);
    return static_cast<std::int64_t>(last_.size());
}

}  // namespace server
