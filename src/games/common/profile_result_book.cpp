// The result book over the player's profile: the bookings go to PlayerData, the solitaire records come
// from the player's database. Used whenever the registry of the world carries a profile.
#include <algorithm>

#include "core/global.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "games/common/result_book.h"
#include "net/http_client.h"
#include "profile/player_data.h"

namespace tarvik {

// Holds the profile by reference and the database by plain pointer and owns neither, so both must
// outlive the book. The getters read the profile afresh at each call: once `gameTypeID` changes,
// the log and the bests follow the new game with no refresh.
class ProfileResultBook : public ResultBook {
  public:
    explicit ProfileResultBook(PlayerData& profile, DataManager* metrics) : p_(profile), metrics_(metrics) {}

    bool IsNetwork() const override { return p_.is_network; }
    int Difficulty() const override { return p_.gameTypeDiffLevel; }
    int PlayersCount() const override { return p_.playersCount; }
    bool DoubleKeys() const override { return p_.isDoubleKeys; }
    std::string PersonName() const override { return p_.username; }
    int PersonLevel() const override { return p_.level; }
    std::string GameScene() const override { return p_.gameTypeScene; }
    int GameTypeId() const override { return p_.gameTypeID; }
    void Book(Booking booking) override {
        switch (booking) {
            case Booking::SingleWon:
                p_.singleGameWon();
                break;
            case Booking::SingleLose:
                p_.singleGameLose();
                break;
            case Booking::SingleNeutral:
                p_.singleGameNeutral();
                break;
            case Booking::NetworkWon:
                p_.networkGameWon();
                break;
            case Booking::NetworkLose:
                p_.networkGameLose();
                break;
            case Booking::NetworkNeutral:
                p_.networkGameNeutral();
                break;
            // Nothing is booked here, because a solitaire win needs its moves and time, which a
            // `Booking` can't carry. That win goes through `SolitaireWon(moves, seconds)` instead.
            case Booking::SolitaireWon:
                break;
        }
    }
    std::int32_t SolitaireWon(int moves, int seconds) override { return p_.solitaireWon(moves, seconds); }
    void ChangeKeys(int delta) override { p_.changeKeys(delta); }
    void RequestProfile() override { p_.getPlayerData(false); }
    void SendGameStat(int kind) override { p_.sendGameStat(kind); }
    // Chooses the flag by `is_network`, so call it before `ClearNetwork`; in the other order a
    // network game would reopen the single-player selection.
    void ReopenSelection() override {
        if (p_.is_network)
            p_.autoShowNetworkSelect = true;
        else
            p_.autoShowSingleSelect = true;
    }
    void ClearNetwork() override { p_.is_network = false; }
    void ClearTournament() override { p_.is_tournament = false; }
    std::vector<SolitaireRecord> SolitaireLog() const override {
        std::vector<SolitaireRecord> out;
        if (!metrics_) return out;
        // The table holds rows of more than one game type, so only those of the profile's current
        // game are copied out, in table order.
        for (auto& row : metrics_->GetTableData<MetricsTypes::solitaire_log>())
            if (row->dict_gametype_id == p_.gameTypeID)
                out.push_back({row->id, row->date, row->moves, row->time});
        return out;
    }
    int BestMoves() const override { return Stats().first; }
    int BestSeconds() const override { return Stats().second; }
    std::int64_t PersonId() const override { return p_.id; }
    void RequestSolitaireStats(int moves, int seconds, std::function<void(const std::string&)> reply,
                               const engine::Component* owner) override {
        // Without a registry or an HTTP client nothing is sent and `reply` is not called, so a
        // caller must not wait on it to go on.
        Global* global = G::Try();
        if (!global || !global->HTTPClient) return;
        global->HTTPClient->SendRequest(
            "user_data",
            {{"action", "solitaireStat"},
             {"id", std::to_string(p_.id)},
             {"time", std::to_string(seconds)},
             {"moves", std::to_string(moves)},
             {"type", std::to_string(p_.gameTypeID)}},
            [reply = std::move(reply)](const ResponseData& response) {
                // Only the data counts; the status is not looked at.
                reply(response.data.value_or(""));
            },
            owner);
    }

  private:
    // Moves first, seconds second. The first row of the current game wins: one with `best_moves`
    // 90 and `best_time` 200 gives `BestMoves` 90 and `BestSeconds` 200. No database and no
    // matching row both give zeros, which the interface reads as no record yet.
    std::pair<int, int> Stats() const {
        if (!metrics_) return {0, 0};
        for (auto& row : metrics_->GetTableData<MetricsTypes::solitaire_stats>())
            if (row->dict_gametype_id == p_.gameTypeID) return {row->best_moves, row->best_time};
        return {0, 0};
    }
    PlayerData& p_;
    DataManager* metrics_;
};

// The world is not consulted: the profile comes from the global registry. Only a missing registry
// or profile gives null; a null `Metrics` is accepted, and then the log is empty and the bests are
// 0.
std::unique_ptr<ResultBook> MakeProfileResultBook(engine::World&) {
    Global* global = G::Try();
    if (!global || !global->PlayerData) return nullptr;
    return std::make_unique<ProfileResultBook>(*global->PlayerData, global->Metrics);
}

}  // namespace tarvik
