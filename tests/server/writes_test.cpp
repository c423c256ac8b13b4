// Requests from many threads at once on a database file, whose writes share commits: a refused request
// undoes only its own part, and every reply reads what its request wrote.

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/core/api.h"
#include "server/core/store.h"
#include "temp_folder.h"

namespace {

TEST(ServerWrites, ConcurrentRequestsKeepTheirOwnWritesAndRefusalsUndoOnlyTheirs) {
    const tarvik::testing::TempFolder folder;
    server::Store store(folder.Path() + "/server.db");
    std::atomic<std::int64_t> now{1735732800};
    server::Api api(store,
                    {.clock = [&] { return now.load(); }, .passwordCost = server::PasswordCost::Minimal});
    constexpr int kThreads = 8, kEach = 40;
    std::atomic<int> mismatched{0}, refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const auto made = api.Handle("user_data", {{"action", "registerUser"}});
                const std::string id =
                    std::to_string(nlohmann::json::parse(*made.envelope.data)["id"].get<int>());
                const std::string name = "P" + std::to_string(t) + "-" + std::to_string(i);
                api.Handle("user_data", {{"action", "renameUser"}, {"id", id}, {"new_name", name}});
                // A score with a bad size after a good one: the second is refused, the first stays.
                api.Handle("user_data",
                           {{"action", "send2048stat"}, {"id", id}, {"diff", "1"}, {"score", "5"}});
                if (api.Handle("user_data",
                               {{"action", "send2048stat"}, {"id", id}, {"diff", "x"}, {"score", "9"}})
                        .status == 400)
                    ++refused;
                const auto profile = nlohmann::json::parse(
                    *api.Handle("user_data", {{"action", "getUserData"}, {"id", id}}).envelope.data);
                if (profile["user_data"]["name"] != name || profile["2048_leader1"] != 5) ++mismatched;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatched, 0);
    EXPECT_EQ(refused, kThreads * kEach);
    EXPECT_EQ(store.Db().execAndGet("SELECT COUNT(DISTINCT id) FROM players").getInt(), kThreads * kEach);
    EXPECT_EQ(store.Db().execAndGet("SELECT COUNT(*) FROM side_bests WHERE score = 5").getInt(),
              kThreads * kEach);
    EXPECT_EQ(store.Db().execAndGet("SELECT COUNT(*) FROM side_bests WHERE score = 9").getInt(), 0);

    // A request that wrote before it was refused: closing the stale tables is undone with it.
    const server::Fields search{
        {"action", "findOpponent"}, {"id", "2"}, {"game_type", "2"}, {"players_count", "2"}};
    ASSERT_EQ(api.Handle("lobby", search).status, 200);
    now += 6 * 60;
    const auto status = [&] { return store.Db().execAndGet("SELECT status FROM lobbies").getInt(); };
    EXPECT_EQ(api.Handle("lobby", {{"action", "getGameData"}, {"id", "2"}, {"lobby_id", "99"}}).status, 400);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(api.Handle("lobby", {{"action", "getGameData"}, {"id", "2"}, {"lobby_id", "1"}}).status, 200);
    EXPECT_EQ(status(), 2);
}

}  // namespace
