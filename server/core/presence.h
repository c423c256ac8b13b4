#pragma once
// Who has been seen lately: the players whose last visit falls within a window, counted without a scan.
// It mirrors the players' "last seen" times, which it is loaded from, and takes each visit once its
// transaction has committed.

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace server {

class Presence {
  public:
    explicit Presence(std::int64_t window) : window_(window) {}

    void Load(SQLite::Database& db, std::int64_t now);
    void Visit(std::int64_t player, std::int64_t at);
    // The players seen at `now` or within the window before it.
    std::int64_t Count(std::int64_t now);

  private:
    void Forget(std::int64_t now);

    std::int64_t window_;
    std::mutex mutex_;
    std::deque<std::pair<std::int64_t, std::int64_t>> visits_;  // (time, player), oldest first
    std::unordered_map<std::int64_t, std::int64_t> last_;       // by player
};

}  // namespace server
