#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../data/test_files.h"
#include "app/scenes.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "engine/headless/headless_ports.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "net/hub_client.h"
#include "net/online_context.h"
#include "profile/player_data.h"
#include "screens/lobby/division_block.h"
#include "screens/lobby/friend_games.h"
#include "screens/lobby/waiting_for_players.h"

using namespace tarvik;

namespace {

// One device alone in a public search; the server answers from a script.
struct Lonely {
    tarvik::testing::TestFolder folder;
    std::unique_ptr<DataManager> content;
    engine::headless::HeadlessPorts ports;
    engine::World world{ports.Make(), 11};
    OnlineContext* context = nullptr;
    WaitingForPlayers* lobby = nullptr;
    std::vector<std::string> actions;

    // With bot groups, the content's rows are the registry's dictionary.
    explicit Lonely(int seats, const std::vector<DictTypes::bot_groups>& botGroups = {}) {
        engine::World::Scope scope(world);
        app::RegisterOnline(world);
        world.RegisterScene("SinglePlayer", [](engine::SceneObject&) {});
        auto& main = world.CreateRoot("Main");
        main.DontDestroyOnLoad();
        main.Add<HubClient>().serverName = "nowhere";
        auto& global = main.Add<Global>();
        global.SceneLoader = &main.Add<SceneLoader>();
        if (!botGroups.empty()) {
            content = std::make_unique<DataManager>(
                DataManagerSettings{.path = folder.File("content.db"), .dataTypesNamespace = "DictTypes"});
            for (const auto& row : botGroups) content->AddRowData(row);
            global.Dictionary = content.get();
        }
        context = &main.Add<OnlineContext>();
        context->choice.playerId = 7;
        context->choice.playersCount = seats;
        context->botGroupRows = 1;  // the draw can only give group 1, or 0 if drawn from 0
        context->api = [this, seats](const std::string&, ApiFields fields, ApiReply done) {
            std::string action;
            for (auto& [k, v] : fields)
                if (k == "action") action = v;
            actions.push_back(action);
            nlohmann::json data;
            if (action == "findOpponent") data["lobby_id"] = 5;
            if (action == "getGameData") {
                data["game_data"] = {
                    {"players_number", seats}, {"player1", 7}, {"player2", 0}, {"status", 0}};
                data["player_data"]["1"] = {{"id", 7}, {"name", "Me"}};
            }
            if (action == "abortGame") data["status"] = 2;
            world.MainThread().Post([done, text = data.dump()] { done(true, text); });
        };
        lobby = world.Instantiate("AwaitingPlayers", world.CreateRoot("Menu")).Get<WaitingForPlayers>();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) world.Step(0.05);
    }
};

}  // namespace

TEST(Lobby, APublicSearchAloneForAMinuteFallsBackToBots) {
    Lonely device(4);
    device.Run(5);
    EXPECT_EQ(device.lobby->lobbyNumber, 5);
    EXPECT_EQ(device.lobby->timerText, "0:05");
    device.Run(57);
    // Drawn from 1 up: a group of 0 would mean no bots, and the player would be turned away.
    EXPECT_EQ(device.context->choice.botGroup, 1);
    device.Run(4);
    EXPECT_EQ(device.lobby->seats.size(), 4u);  // three bots arrived within 1 to 3 s
    EXPECT_EQ(device.lobby->seats.back().player_id, -1);
    device.Run(4);
    EXPECT_EQ(device.world.ActiveScene(), "SinglePlayer");
    EXPECT_TRUE(device.context->choice.is_network);
}

// A bot takes its seat when its own 1 to 3 s have passed: its tile turns at once, with no joining player's
// wait of half a second a seat on top.
TEST(Lobby, ABotsTileTurnsAsSoonAsTheBotArrives) {
    Lonely device(4);
    device.Run(61);
    for (std::size_t seats = 2; seats <= 4; ++seats) {
        for (int i = 0; i < 100 && device.lobby->seats.size() < seats; ++i) device.Run(0.05);
        ASSERT_EQ(device.lobby->seats.size(), seats);
        device.Run(0.3);  // past the middle of the turn, where the tile shows its player
        auto* tiles = device.lobby->Owner().FindDescendant("UsersCountainer");
        for (std::size_t k = 1; k <= seats; ++k) {
            auto* back = tiles->FindDescendant("PlayerBlockUnit" + std::to_string(k))->FindChild("BackSide");
            EXPECT_TRUE(back->ActiveSelf()) << "tile " << k << " of " << seats;
        }
    }
}

TEST(Lobby, BotsTakeTheNamesAndPicturesOfTheDrawnGroupAtLevelOne) {
    // Two groups: the draw may give either, and the bots are that row's three.
    Lonely device(4, {{.id = 1,
                       .name_1 = "Ivan",
                       .name_2 = "Masha",
                       .name_3 = "Fedya",
                       .pic_1 = "3",
                       .pic_2 = "6",
                       .pic_3 = "9"},
                      {.id = 2,
                       .name_1 = "Lena",
                       .name_2 = "Pasha",
                       .name_3 = "Sonya",
                       .pic_1 = "7",
                       .pic_2 = "2",
                       .pic_3 = "16"}});
    device.Run(66);
    const int group = device.context->choice.botGroup;
    ASSERT_TRUE(group == 1 || group == 2) << group;
    ASSERT_EQ(device.lobby->seats.size(), 4u);
    const std::vector<std::vector<std::string>> names = {{"Ivan", "Masha", "Fedya"},
                                                         {"Lena", "Pasha", "Sonya"}};
    const std::vector<std::vector<std::string>> pictures = {{"3", "6", "9"}, {"7", "2", "16"}};
    for (int k = 1; k <= 3; ++k) {
        const auto& bot = device.lobby->seats.at(static_cast<std::size_t>(k));
        EXPECT_EQ(bot.player_id, -1);
        EXPECT_EQ(bot.player_number, k + 1);
        EXPECT_EQ(bot.name, names.at(group - 1).at(k - 1));
        EXPECT_EQ(bot.avatar, pictures.at(group - 1).at(k - 1));
        EXPECT_EQ(bot.level, 1);
    }
}

TEST(Lobby, AFriendsTableSaysWhoseItIsAndItsCode) {
    Lonely device(2);
    device.Run(1);
    nlohmann::json reply;
    reply["game_data"] = {
        {"players_number", 2}, {"player1", 7}, {"player2", 0}, {"is_private", 1}, {"pin", 42}};
    reply["player_data"]["1"] = {{"id", 7}, {"name", "Player"}};
    device.lobby->GameDataListener(reply.dump());
    auto* label = device.lobby->Owner().FindDescendant("searchInfo")->Get<engine::Label>();
    EXPECT_EQ(label->Text(),
              "game_created_by  <color=#FCAD00>Player (ID: 7)</color>, code  <color=#FCAD00>42</color>");

    // A name is the player's own text: tags in it show as typed and colour nothing.
    reply["game_data"]["pin"] = 0;
    reply["player_data"]["1"]["name"] = "<color=#FF0000>Boss</color><b>";
    device.lobby->GameDataListener(reply.dump());
    std::string shown = engine::Label::StripTags(label->Text());
    for (std::size_t at; (at = shown.find("\u200B")) != std::string::npos;) shown.erase(at, 3);
    EXPECT_EQ(shown, "game_created_by  <color=#FF0000>Boss</color><b>");
}

// Names come from outside: one that the server would not keep (too long, control characters, blank) shows as
// the default name on the seat's tile and in the line that says whose table it is.
TEST(Lobby, ANameTheServerWouldNotKeepShowsAsTheDefault) {
    const std::string longest(32, 'x');
    const struct {
        std::string name;
        std::string tile;
    } cases[] = {
        {std::string(5000, 'W'), "Player"},
        {std::string(33, 'x'), "Player"},
        {"kim\x01", "Player"},
        {"kim\u0085", "Player"},
        {"   ", "Player"},
        {longest, longest},
        {"Ким", "Ким"},
    };
    for (const auto& c : cases) {
        Lonely device(2);
        device.Run(1);
        nlohmann::json reply;
        reply["game_data"] = {{"players_number", 2}, {"player1", 7}, {"player2", 0}, {"is_private", 1}};
        reply["player_data"]["1"] = {{"id", 7}, {"name", c.name}};
        {
            engine::World::Scope scope(device.world);
            device.lobby->GameDataListener(reply.dump());
        }
        device.Run(1);
        auto* tile = device.lobby->Owner().FindDescendant("PlayerBlockUnit1");
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(
            tile->FindDescendant("BackSide")->FindDescendant("PlayerName")->Get<engine::Label>()->Text(),
            c.tile)
            << c.name.size() << " bytes";
        const std::string creator = c.tile == "Player" ? "Player (ID: 7)" : c.tile;
        EXPECT_EQ(device.lobby->Owner().FindDescendant("searchInfo")->Get<engine::Label>()->Text(),
                  "game_created_by  <color=#FCAD00>" + creator + "</color>")
            << c.name.size() << " bytes";
    }
}

TEST(Lobby, SeatTilesShowTheRowsPictureOrTheDefaultAndTheGivenDivision) {
    Lonely device(4, {{.id = 1, .name_1 = "Ivan", .name_2 = "Masha", .name_3 = "Fedya"}});
    device.content->AddRowData(DictTypes::avatars{.id = 5, .pic = "12"});
    auto& profile = device.world.CreateRoot("Profile");
    profile.SetActive(false);  // a profile that is never loaded: only its division is read
    auto& own = profile.Add<PlayerData>();
    own.division = 4;
    device.world.Find("Main")->Get<Global>()->PlayerData = &own;
    device.Run(1);
    nlohmann::json reply;
    reply["game_data"] = {{"players_number", 4}, {"player1", 7}, {"player2", 8}, {"player3", 0}};
    reply["player_data"]["1"] = {{"id", 7}, {"name", "Me"}, {"avatar_new", 5}, {"division", 2}};
    reply["player_data"]["2"] = {{"id", 8}, {"name", "Kim"}, {"avatar_new", 99}, {"division", 0}};
    {
        engine::World::Scope scope(device.world);  // as the reply comes, inside the world
        device.lobby->GameDataListener(reply.dump());
    }
    device.Run(70);  // two seats taken: nobody gives up, the tiles stand
    auto* container = device.lobby->Owner().FindDescendant("UsersCountainer");
    auto tile = [&](int i) { return container->FindDescendant("PlayerBlockUnit" + std::to_string(i)); };
    auto picture = [&](int i) {
        return tile(i)->FindDescendant("PlayerAvatar")->Get<engine::Image>()->sprite;
    };
    auto division = [&](int i) {
        return tile(i)->FindDescendant("PlayerDivision")->Get<DivisionBlockController>()->Shown();
    };
    EXPECT_EQ(picture(1), "avatars/12");
    EXPECT_EQ(picture(2), "avatars/1");  // no avatars row 99: the default, not a missing picture
    EXPECT_EQ(division(1), 2);
    EXPECT_EQ(division(2), 0);  // the given division, not the viewer's own
}

TEST(Lobby, BotTilesShowTheirGivenDivisionNotTheViewersOwn) {
    Lonely device(2, {{.id = 1, .name_1 = "Ivan", .name_2 = "Masha", .name_3 = "Fedya"}});
    auto& profile = device.world.CreateRoot("Profile");
    profile.SetActive(false);
    auto& own = profile.Add<PlayerData>();
    own.division = 4;
    device.world.Find("Main")->Get<Global>()->PlayerData = &own;
    device.Run(65);
    ASSERT_EQ(device.lobby->seats.size(), 2u);
    auto* bot = device.lobby->Owner().FindDescendant("PlayerBlockUnit2");
    EXPECT_EQ(bot->FindDescendant("PlayerDivision")->Get<DivisionBlockController>()->Shown(), 0);
    // The clock runs on while the bots' table is on its way.
    ASSERT_TRUE(device.lobby->moveScheduled);
    const std::string before = device.lobby->timerText;
    device.Run(1);
    EXPECT_NE(device.lobby->timerText, before);
}

TEST(Lobby, AFullTableMovesToTheOnlineTableOnce) {
    Lonely device(2);
    device.Run(1);
    nlohmann::json full;
    full["game_data"] = {{"players_number", 2}, {"player1", 7}, {"player2", 8}};
    full["player_data"]["1"] = {{"id", 7}};
    full["player_data"]["2"] = {{"id", 8}};
    device.lobby->GameDataListener(full.dump());
    device.lobby->GameDataListener(
        full.dump());  // a second reply after someone's hello schedules nothing more
    device.Run(4);
    EXPECT_NE(device.world.ActiveScene(), "MultiPlayer");
    device.Run(1.5);
    EXPECT_EQ(device.world.ActiveScene(), "MultiPlayer");
    EXPECT_EQ(device.context->choice.lobbyId, 5);
}

TEST(FriendList, ReadsAtMostTwentyOneEntriesAndSkipsThoseThatAreNoRecords) {
    engine::headless::HeadlessPorts ports;
    engine::World world{ports.Make(), 3};
    engine::World::Scope scope(world);
    auto& list = world.CreateRoot("List").Add<FriendGamesController>();
    nlohmann::json reply;
    reply["action"] = "getPrivateGames";
    reply["games_list"] =
        nlohmann::json::array({"not a game", {{"id", "12"}, {"pin", 5}, {"owner_name", 7}}});
    for (int i = 0; i < 23; ++i)
        reply["games_list"].push_back({{"id", 100 + i},
                                       {"joined", 1},
                                       {"players_number", 4},
                                       {"owner_name", std::string(i == 0 ? 5000 : 3, 'W')}});
    list.ListListener(reply.dump());
    ASSERT_EQ(list.rows.size(), 20u);  // entries 0 to 20, the first of them no record
    EXPECT_EQ(list.rows[0].lobbyId, 12);
    EXPECT_EQ(list.rows[0].pinCode, 5);
    EXPECT_EQ(list.rows[0].ownerName, "");
    EXPECT_EQ(list.rows[1].ownerName, "Player") << "a name the server would not keep";
    EXPECT_EQ(list.rows[1].CountText(), "1/4");
    EXPECT_EQ(list.rows.back().lobbyId, 118);
    EXPECT_EQ(list.rows.back().ownerName, "WWW");
    EXPECT_EQ(world.ExceptionCount(), 0);
}
