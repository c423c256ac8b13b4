/*
 * Picks the result book that a world's tables write to and keeps it on a persistent root object.
 * An installed book comes first, then the profile's, then the local one. The profile is looked for
 * once, at the first request with no book installed, so the registry must be filled by then.
 */
#include "games/common/result_book.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/world.h"

namespace tarvik {

namespace {

constexpr const char* kHolderName = "Result Book";

// Keeps the local book for the life of the world, across scene loads.
class ResultBookHolder : public engine::Component {
  public:
    LocalResultBook local;
    // Not owned: whoever installs a book keeps it alive until another, or null, replaces it.
    ResultBook* installed = nullptr;
    std::unique_ptr<ResultBook> profile;
    bool looked = false;
};

ResultBookHolder& Holder(engine::World& world) {
    for (auto& root : world.Roots())
        if (root->Name() == kHolderName && root->IsAlive())
            if (auto* holder = root->Get<ResultBookHolder>()) return *holder;
    auto& root = world.CreateRoot(kHolderName);
    root.DontDestroyOnLoad();
    return root.Add<ResultBookHolder>();
}

}  // namespace

std::int32_t LocalResultBook::SolitaireWon(int moves, int seconds) {
    std::int32_t id = 1;
    // One above the highest id: rows 1 and 4 give 5, an empty log gives 1.
    for (auto& row : log) id = std::max(id, row.id + 1);
    log.push_back({id, 0, moves, seconds});
    // Zero stands for no record, so the first win sets both bests.
    if (bestMoves == 0 || moves < bestMoves) bestMoves = moves;
    if (bestSeconds == 0 || seconds < bestSeconds) bestSeconds = seconds;
    bookings.push_back(Booking::SolitaireWon);
    return id;
}

ResultBook& ResultBookOf(engine::World& world) {
    auto& holder = Holder(world);
    if (holder.installed) return *holder.installed;
    if (!holder.looked) {
        holder.looked = true;
        holder.profile = MakeProfileResultBook(world);
    }
    return holder.profile ? *holder.profile : holder.local;
}

LocalResultBook& LocalResultBookOf(engine::World& world) {
    return Holder(world).local;
}

void SetResultBook(engine::World& world, ResultBook* book) {
    Holder(world).installed = book;
}

}  // namespace tarvik
