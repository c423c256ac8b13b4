#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "engine/headless/headless_ports.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "games/online/multiplayer_view.h"
#include "net/hub_client.h"
#include "net/online.h"
#include "net/online_context.h"

using namespace tarvik;

// Seat data that the server may send malformed: a table that finds no seat of its own in it leaves for the
// menu, and nothing in it may throw out of the reply's listener.
TEST(OnlineTable, MalformedSeatDataFromTheServerIsNoSeatAndNoException) {
    // Four of the five carry id 100, the player's own, under a key that is no seat number: a
    // letter, an exponent, a number too large for 32 bits and a negative. The fifth has a good key
    // with a number in place of the seat's object.
    for (const char* seats : {R"({"x":{"id":100}})", R"({"1":7})", R"({"1e9":{"id":100}})",
                              R"({"99999999999":{"id":100}})", R"({"-1":{"id":100}})"}) {
        engine::headless::HeadlessPorts ports;
        engine::World world(ports.Make(), 1);
        world.RegisterScene("MainMenu", [](engine::SceneObject&) {});
        {
            engine::World::Scope scope(world);
            auto& main = world.CreateRoot("Main");
            main.DontDestroyOnLoad();
            main.Add<Global>().SceneLoader = &main.Add<SceneLoader>();
            main.Add<HubClient>().serverName = "nowhere";
            auto& context = main.Add<OnlineContext>();
            context.choice.playerId = 100;
            // The text is copied into the posted callable because that callable outlives this
            // call.
            context.api = [&world, seats](const std::string&, ApiFields, ApiReply done) {
                const std::string text =
                    std::string(R"({"game_data":{"players_number":2},"player_data":)") + seats + "}";
                world.MainThread().Post([done, text] { done(true, text); });
            };
            auto& scene = world.CreateRoot("MultiPlayer");
            BuildMultiPlayer(scene);
        }
        for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
        EXPECT_EQ(world.ExceptionCount(), 0)
            << seats << ": " << (world.ExceptionLog().empty() ? "" : world.ExceptionLog()[0]);
        EXPECT_EQ(world.ActiveScene(), "MainMenu") << seats;
    }
}

// A peer's name is its own text: one that the server would not keep shows as the seat's default name,
// on the seat's label too.
TEST(OnlineTable, APeersNameTheServerWouldNotKeepShowsAsTheSeatsDefault) {
    // One name is far too long, one ends in a control byte and one is blank; Kim shows that a
    // usable name still passes.
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {std::string(5000, 'W'), "Player 2"}, {"kim\x01", "Player 2"}, {"   ", "Player 2"}, {"Kim", "Kim"}};
    for (const auto& c : cases) {
        engine::headless::HeadlessPorts ports;
        engine::World world(ports.Make(), 1);
        world.RegisterScene("MainMenu", [](engine::SceneObject&) {});
        GameManagerMultiplayer* table = nullptr;
        {
            engine::World::Scope scope(world);
            auto& main = world.CreateRoot("Main");
            main.DontDestroyOnLoad();
            main.Add<Global>().SceneLoader = &main.Add<SceneLoader>();
            main.Add<HubClient>().serverName = "nowhere";
            auto& context = main.Add<OnlineContext>();
            context.choice.playerId = 100;
            // Built as a JSON object and dumped so that the control byte is escaped and the reply
            // stays valid JSON.
            nlohmann::json reply;
            reply["game_data"] = {{"players_number", 2}};
            reply["player_data"]["1"] = {{"id", 100}, {"name", "Me"}};
            reply["player_data"]["2"] = {{"id", 200}, {"name", c.name}};
            context.api = [&world, text = reply.dump()](const std::string&, ApiFields, ApiReply done) {
                world.MainThread().Post([done, text] { done(true, text); });
            };
            auto& scene = world.CreateRoot("MultiPlayer");
            BuildMultiPlayer(scene);
            table = scene.GetInChildren<GameManagerMultiplayer>();
        }
        ASSERT_NE(table, nullptr);
        for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
        // Seats count from 0 here and from 1 in the reply, so seats[1] is the entry under "2".
        EXPECT_EQ(table->seats[1].playerName, c.shown) << c.name.size() << " bytes";
        // Forty W's in a row would also betray a long name that was merely cut short.
        if (table->seats[1].username)
            EXPECT_EQ(engine::Label::StripTags(table->seats[1].username->Text()).find(std::string(40, 'W')),
                      std::string::npos);
        EXPECT_EQ(world.ExceptionCount(), 0);
    }
}
