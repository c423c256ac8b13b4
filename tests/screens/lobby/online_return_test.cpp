// The way back from an online game as two players take it: each whole application on the main menu, the
// search window that seats them together over the server's real logic and a relay, the game played out,
// then Menu in the result window.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../menus/menus_fixture.h"
#include "app/device.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/headless/headless_ports.h"
#include "engine/random.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "games/tarvik/rules.h"
#include "net/hub_fixture.h"
#include "server/core/api.h"
#include "server/core/store.h"

namespace {

constexpr std::int64_t kEpoch = 1767000000;

engine::HttpResponse Answer(server::Api& api, const engine::HttpRequest& request) {
    server::Fields fields(request.fields.begin(), request.fields.end());
    engine::HttpResponse response;
    response.connected = true;
    response.code = 200;
    const auto end = request.url.rfind(".php");
    if (end == std::string::npos) {
        response.body = api.CountryLookupBody();
        return response;
    }
    const auto start = request.url.rfind('/', end) + 1;
    const auto reply = api.Handle(request.url.substr(start, end - start), fields);
    response.code = reply.status;
    response.body = reply.Body();
    return response;
}

}  // namespace

// The return from an online table is a scene change like the one from a bot game: the menu's opening is
// counted, and on its turn the free-keys window opens over the menu, on the winner's device as on the
// loser's.
TEST(OnlineReturn, MenuAfterAnOnlineGameCountsTheMenuAndOffersTheFreeKeysOnTheirTurn) {
    const std::string folder = menus_test::FreshFolder("online-return");
    server::Store store(folder + "/server.db");
    double elapsed = 0;
    server::Api api(store, {.clock = [&] { return kEpoch + static_cast<std::int64_t>(elapsed); },
                            .passwordCost = server::PasswordCost::Minimal});
    auto network = std::make_shared<engine::headless::Sockets>();
    hubtest::TestRelay relay;
    relay.Listen(*network, "127.0.0.1", 1337);

    std::array<std::unique_ptr<tarvik::Device>, 2> devices;
    std::array<engine::Random, 2> people;
    for (int k = 0; k < 2; ++k) {
        people[k].Seed(700 + k);
        devices[k] = std::make_unique<tarvik::Device>(tarvik::Device::Options{
            .dataFolder = folder + "/phone" + std::to_string(k),
            .seed = static_cast<std::uint64_t>(31 + k),
            .frameSeconds = 1.0 / 30,
            .preparePorts = [&, k](engine::headless::HeadlessPorts& ports) {
                ports.sockets = network;
                ports.device->deviceId = "phone" + std::to_string(k);
                ports.http->responder = [&](const engine::HttpRequest& r) { return Answer(api, r); };
            }});
        // The person's hand, played by a seeded hand of single cards.
        auto* device = devices[k].get();
        auto* person = &people[k];
        device->World().SceneLoaded().Add([device, person](const std::string& scene) {
            if (scene != "MultiPlayer") return;
            auto* table =
                device->World().Find("MultiPlayer")->GetInChildren<tarvik::GameManagerMultiplayer>();
            table->person = [person](const tarvik::TableState& t) -> std::optional<tarvik::Move> {
                std::vector<tarvik::Move> moves;
                for (auto& m : tarvik::LegalMoves(t))
                    if (m.cards.size() <= 1) moves.push_back(m);
                if (moves.empty()) return std::nullopt;
                return moves[static_cast<std::size_t>(person->Range(0, static_cast<int>(moves.size())))];
            };
        });
    }
    // Both devices on one clock, frame by frame.
    auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            if (done()) return true;
            elapsed += 1.0 / 30;
            for (auto& d : devices) {
                d->Ports().device->unixTime = static_cast<double>(kEpoch) + elapsed;
                d->Ports().http->Flush();
                d->Step();
            }
        }
        return done();
    };
    auto both = [&](const std::function<bool(tarvik::Device&)>& holds) {
        return [&, holds] { return holds(*devices[0]) && holds(*devices[1]); };
    };
    auto menuOpenings = [](tarvik::Device& d) {
        engine::World::Scope scope(d.World());
        return tarvik::G::O().Metrics->GetRowData<tarvik::MetricsTypes::SceneOpeningNumber>(2)->openings;
    };
    ASSERT_TRUE(runUntil(both([](tarvik::Device& d) { return d.World().ActiveScene() == "MainMenu"; }), 10));
    runUntil([] { return false; }, 1);  // registered, and the profile in
    for (auto& d : devices) {
        ASSERT_EQ(menuOpenings(*d), 1);
        {
            // Free keys every second return to the menu, so the first return is their turn.
            engine::World::Scope scope(d->World());
            tarvik::G::O().Metrics->SetVariable("repeat_reward_video", 2);
        }
        d->Tap(menus_test::kMenu + "/Online");
    }
    runUntil([] { return false; }, 0.5);
    for (auto& d : devices) d->Tap(d->World().Find("NetplayWnd")->FindDescendant("2PlayerGameBtn")->Path());
    ASSERT_TRUE(
        runUntil(both([](tarvik::Device& d) { return d.World().ActiveScene() == "MultiPlayer"; }), 30))
        << "the two searches never met";
    ASSERT_TRUE(runUntil(both([](tarvik::Device& d) { return d.Visible("GameOverWindow"); }), 900))
        << "the game never ended";
    for (auto& d : devices) EXPECT_FALSE(d->Visible("FreeKeyWindow"));
    int won = 0;
    for (auto& d : devices)
        won +=
            d->World().Find("MultiPlayer")->GetInChildren<tarvik::GameManagerMultiplayer>()->table.winner ==
            1;
    ASSERT_EQ(won, 1) << "one device is the winner's, the other the loser's";

    for (auto& d : devices) d->Tap(d->Get("GameOverWindow").FindDescendant("Menu")->Path());
    ASSERT_TRUE(runUntil(both([](tarvik::Device& d) { return d.World().ActiveScene() == "MainMenu"; }), 5));
    ASSERT_TRUE(runUntil(both([](tarvik::Device& d) { return d.Visible("FreeKeyWindow"); }), 2));
    for (auto& d : devices) {
        EXPECT_EQ(menuOpenings(*d), 2);
        EXPECT_EQ(d->Faults(), 0) << d->World().ExceptionLog().front();
    }
}
