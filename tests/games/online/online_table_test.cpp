#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/global_component.h"
#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "games/online/multiplayer_view.h"
#include "games/online/online_rules.h"
#include "games/tarvik/table_view.h"
#include "net/hub_client.h"
#include "net/hub_fixture.h"
#include "net/online.h"
#include "net/online_context.h"
#include "wire/hub_message.h"

using namespace tarvik;

TEST(OnlineSeats, GlobalSeatsTurnSoThatThisDeviceIsSeatOne) {
    struct Case {
        int seats, mine, global, local;
    } cases[] = {{2, 1, 1, 1}, {2, 1, 2, 2}, {2, 2, 1, 2}, {2, 2, 2, 1}, {4, 2, 1, 4}, {4, 2, 4, 3},
                 {4, 3, 1, 3}, {4, 3, 2, 4}, {4, 3, 3, 1}, {4, 4, 1, 2}, {4, 4, 3, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(online::GlobalToLocalPlayer(c.global, c.mine, c.seats), c.local)
            << c.seats << c.mine << c.global;
        EXPECT_EQ(online::LocalToGlobalPlayer(c.local, c.mine, c.seats), c.global);
    }
}

TEST(OnlineSeats, MovesSurviveTheTripThroughHubMessages) {
    TableState table = NewTable(Rules::For(Variant::Transfer, 2, 1));
    const int a = online::FindCard(table, "412"), b = online::FindCard(table, "45");
    ASSERT_GE(a, 0);
    for (const Move& move :
         {Move::Attack(a), Move::Beat(a, b), Move::Transfer(b), Move::Pass(), Move::Take()}) {
        auto hub = online::ToHub(table, move);
        EXPECT_EQ(online::FromHub(table, hub.action, hub.message), move) << hub.action;
    }
    EXPECT_EQ(online::FromHub(table, "attack_phase", "999"), std::nullopt);  // no such card: ignored
    EXPECT_EQ(online::FromHub(table, "defend_phase", "not json"), std::nullopt);
}

namespace {

// Two devices of one table over a relay that echoes at once; the server's seat data is given here.
struct Pair {
    hubtest::TestRelay relay;
    std::shared_ptr<engine::headless::Sockets> network = std::make_shared<engine::headless::Sockets>();
    struct Phone {
        engine::headless::HeadlessPorts ports;
        std::unique_ptr<engine::World> world;
        GameManagerMultiplayer* table = nullptr;
        HubClient* hub = nullptr;
    };
    Phone phones[2];

    Pair() {
        relay.Listen(*network, "relay", 1337);
        for (int k = 0; k < 2; ++k) {
            Phone& p = phones[k];
            p.ports.sockets = network;
            p.ports.device->deviceId = "phone" + std::to_string(k);
            p.world = std::make_unique<engine::World>(p.ports.Make(), 5 + k);
            engine::World::Scope scope(*p.world);
            auto& main = p.world->CreateRoot("Main");
            p.hub = &main.Add<HubClient>();
            p.hub->serverName = "relay";
            auto& context = main.Add<OnlineContext>();
            context.choice.playerId = 100 + k;
            context.choice.lobbyId = 9;
            context.api = [w = p.world.get()](const std::string&, ApiFields, ApiReply done) {
                nlohmann::json data;
                data["game_data"]["players_number"] = 2;
                data["player_data"]["1"]["id"] = 100;
                data["player_data"]["2"]["id"] = 101;
                w->MainThread().Post([done, text = data.dump()] { done(true, text); });
            };
            RegisterCardTableScenes(*p.world);
            auto& scene = p.world->CreateRoot("MultiPlayer");
            BuildMultiPlayer(scene);
            p.table = scene.GetInChildren<GameManagerMultiplayer>();
        }
    }
    void Run(double seconds, const std::function<bool()>& until = {}) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            for (auto& p : phones) {
                p.ports.device->unixTime += 1.0 / 60;
                p.world->Step(1.0 / 60);
            }
            if (until && until()) return;
        }
    }
    static Move First(const TableState& table) {
        for (auto& m : LegalMoves(table))
            if (m.cards.size() <= 1) return m;
        return Move::Pass();
    }
};

}  // namespace

TEST(OnlineTable, AMoveThatArrivesDuringTheDealWaitsForIt) {
    // The deal's seed is the host's clock: take the first start time at which the host attacks first.
    for (int start = 0; start < 20; ++start) {
        Pair pair;
        for (auto& p : pair.phones) p.ports.device->unixTime += start;
        auto& guest = *pair.phones[1].table;
        pair.Run(12, [&] { return guest.Dealt(); });
        ASSERT_TRUE(guest.Dealt());
        if (guest.Table().mover != 2) continue;
        // The host's first attack reaches the guest while the guest still deals.
        ASSERT_TRUE(guest.Busy());
        const Move attack = Pair::First(guest.Table());
        const auto hub = online::ToHub(guest.Table(), attack);
        guest.MainThreadListener(hub.action, hub.message);
        EXPECT_EQ(guest.HeldMoves(), 1u);
        EXPECT_TRUE(guest.Table().cardsOnTable.empty());
        pair.Run(15, [&] { return guest.HeldMoves() == 0; });
        EXPECT_EQ(guest.HeldMoves(), 0u);
        EXPECT_TRUE(guest.Faults().empty());
        EXPECT_EQ(guest.Table().cardsOnTable, attack.cards);
        return;
    }
    FAIL() << "the host never attacked first";
}

TEST(OnlineTable, TwoDevicesPlayToTheSameEndWhateverElseDrawsFromTheSharedGenerator) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    auto& guest = *pair.phones[1].table;
    pair.Run(8);
    ASSERT_TRUE(guest.Dealt());
    // A tune or a chat sound drawn from the shared generator during play: the table draws from its own.
    for (int i = 0; i < 50; ++i) pair.phones[1].world->Rand().Range(0, 10);
    host.person = guest.person = [](const TableState& t) { return std::optional<Move>(Pair::First(t)); };
    pair.Run(300, [&] { return host.Finished() && guest.Finished(); });
    ASSERT_TRUE(host.Finished());
    ASSERT_TRUE(guest.Finished());
    EXPECT_TRUE(guest.Faults().empty());
    EXPECT_TRUE(host.Faults().empty());
    EXPECT_EQ(host.LocalToGlobalPlayer(host.Table().loser), guest.LocalToGlobalPlayer(guest.Table().loser));
}

TEST(OnlineTable, TheLastMoveIsPublishedBeforeTheTableLeavesTheHub) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    auto& guest = *pair.phones[1].table;
    host.person = guest.person = [](const TableState& t) { return std::optional<Move>(Pair::First(t)); };
    pair.Run(300, [&] { return host.Finished() && guest.Finished(); });
    ASSERT_TRUE(host.Finished() && guest.Finished());
    // Whoever ended the game wrote its move before closing: the other device reached the same end
    // instead of waiting for a move that never came.
    EXPECT_EQ(host.Table().winner ? host.LocalToGlobalPlayer(host.Table().winner) : 0,
              guest.Table().winner ? guest.LocalToGlobalPlayer(guest.Table().winner) : 0);
    EXPECT_FALSE(pair.phones[0].hub->IsOnline());
    EXPECT_FALSE(pair.phones[1].hub->IsOnline());
}

TEST(OnlineTable, APeerThatVanishesTimesOutThreeTimesAndTheOtherSeatWins) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    host.person = [](const TableState& t) { return std::optional<Move>(Pair::First(t)); };
    pair.Run(9);
    ASSERT_TRUE(pair.phones[1].table->Dealt());
    {
        // The guest's device goes away: no frame of it is stepped again.
        engine::World::Scope scope(*pair.phones[1].world);
        pair.phones[1].hub->DisconnectFromTheChannel();
    }
    auto& w = *pair.phones[0].world;
    for (int frame = 0; frame < 60 * 200 && !host.Finished(); ++frame) {
        pair.phones[0].ports.device->unixTime += 1.0 / 60;
        w.Step(1.0 / 60);
    }
    ASSERT_TRUE(host.Finished());
    EXPECT_EQ(host.Timeouts(2), GameManagerMultiplayer::kTimeoutsToLeave);
    EXPECT_EQ(host.Table().winner, 1);
    EXPECT_EQ(host.Table().loser, 2);
    EXPECT_FALSE(host.Table().Seat(2).isActive);
}

TEST(OnlineSeats, SeatsThatRunOutTogetherGiveTheSameWinnerOnEveryDevice) {
    // Global seats 2 and 3 ran out in one refill; global seat 4 defends, global seat 1 holds cards.
    for (int mine = 1; mine <= 4; ++mine) {
        TableState table = NewTable(Rules::For(Variant::Classic, 4, 1));
        auto local = [&](int g) { return online::GlobalToLocalPlayer(g, mine, 4); };
        table.Seat(local(1)).cards = {1};
        table.Seat(local(4)).cards = {2};
        table.defender = local(4);
        EXPECT_EQ(online::LocalToGlobalPlayer(online::FirstWinnerInGlobalOrder(table, mine), mine, 4), 2)
            << mine;
    }
}
