#include <filesystem>

#include "server/api_fixture.h"

using tarvik_test::ApiFixture;

TEST_F(ApiFixture, RegistersFromIdTwoAndServesTheProfile) {
    EXPECT_EQ(Register(), "2");  // ids below 2 mean "not registered" to the game
    EXPECT_EQ(Register(), "3");
    const auto data = User("getUserData", {{"id", "2"},
                                           {"avatar", "7"},
                                           {"keys", "4"},
                                           {"level", "3"},
                                           {"game_version", "1.0.0"},
                                           {"platform", "Linux"},
                                           {"version", "1.0.0"},
                                           {"check_games", "True"},
                                           {"companion", "4"},
                                           {"chest_open", "1"}});
    EXPECT_EQ(data["action"], "getUserData");
    const auto& user = data["user_data"];
    EXPECT_EQ(user["name"], "Player");
    EXPECT_EQ(user["division"], 1);
    EXPECT_EQ(user["is_authorized"], 0);
    ASSERT_TRUE(user["cups_array"].is_string());  // a JSON text inside the document
    EXPECT_EQ(nlohmann::json::parse(user["cups_array"].get<std::string>()),
              nlohmann::json::parse(R"({"1":0,"2":0,"3":0,"4":0,"5":0,"6":0})"));
    EXPECT_EQ(data["server_date"], 20250101);
    EXPECT_EQ(data["register_date"], 20250101);
    EXPECT_EQ(data["online_users_total"], 2);  // both registered a moment ago
    EXPECT_EQ(data["division_data"]["levelup_limit"], 6);
    EXPECT_FALSE(data.contains("delivery"));
    now += 6 * 60;
    EXPECT_EQ(Profile("2")["online_users_total"], 1);  // player 3 has been quiet for six minutes

    // What the device reported shows in the seat data that others read.
    const std::string other = "3";
    const auto lobby = Find("2");
    Find(other);
    const auto seats = Lobby("getGameData", {{"id", other}, {"lobby_id", std::to_string(lobby)}});
    EXPECT_EQ(seats["player_data"]["1"]["avatar_new"], 7);
    EXPECT_EQ(seats["player_data"]["1"]["level_new"], 3);
    EXPECT_EQ(seats["player_data"]["1"]["companion"], 4);
}

TEST_F(ApiFixture, BadInputIsRefusedAndChangesNothing) {
    const std::string id = Register();
    const std::string md5 = "5f4dcc3b5aa765d61d8327deb882cf99";
    User("authorizeUser", {{"id", id}, {"email", "a@b.c"}, {"username", "Anna"}, {"password", md5}});
    const std::string before = Snapshot();
    struct Case {
        const char* method;
        server::Fields fields;
    };
    const Case cases[] = {
        {"nosuch", {{"action", "registerUser"}}},
        {"user_data", {{"action", "nosuch"}}},
        {"user_data", {}},
        {"lobby", {{"action", "registerUser"}}},  // an action under the wrong method
        {"user_data", {{"action", "getUserData"}}},
        {"user_data", {{"action", "getUserData"}, {"id", "99"}}},
        {"user_data", {{"action", "getUserData"}, {"id", "2x"}}},
        {"user_data", {{"action", "getUserData"}, {"id", "+2"}}},
        {"user_data", {{"action", "getUserData"}, {"id", id}, {"avatar", "5"}, {"keys", "many"}}},
        {"user_data", {{"action", "renameUser"}, {"id", id}, {"new_name", "   "}}},
        {"user_data", {{"action", "renameUser"}, {"id", id}, {"new_name", "bad\xff"}}},
        {"user_data", {{"action", "renameUser"}, {"id", id}, {"new_name", "tab\there"}}},
        {"user_data", {{"action", "renameUser"}, {"id", id}, {"new_name", std::string(33, 'n')}}},
        {"user_data", {{"action", "loginUser"}, {"id", id}, {"email", "a@b.c"}, {"password", "secret"}}},
        {"user_data",
         {{"action", "authorizeUser"},
          {"id", id},
          {"email", "nodot@x"},
          {"username", "Bob"},
          {"password", md5}}},
        {"lobby", {{"action", "findOpponent"}, {"id", id}, {"game_type", "2"}, {"players_count", "5"}}},
        {"lobby",
         {{"action", "findOpponent"},
          {"id", id},
          {"game_type", "2"},
          {"players_count", "4"},
          {"cup_type", "1"}}},
        {"lobby",
         {{"action", "findOpponent"},
          {"id", id},
          {"game_type", "2"},
          {"players_count", "2"},
          {"cup_type", "x"}}},
        {"lobby",
         {{"action", "findOpponent"},
          {"id", id},
          {"game_type", "2"},
          {"players_count", "2"},
          {"pin_code", "1000"}}},
        {"lobby", {{"action", "getGameData"}, {"id", id}, {"lobby_id", "12345"}}},
        {"lobby", {{"action", "addTrophy"}, {"id", id}, {"trophy_id", "6"}}},
        {"game_stats", {{"id", id}, {"difficulty", "1"}, {"game_type", "2"}}},
        {"feedback", {{"player_id", id}, {"answers", "[1,0,0]"}, {"game_version", "1"}}},
        {"feedback", {{"player_id", id}, {"answers", "[1,0,0,2,0]"}, {"game_version", "1"}}},
        {"feedback", {{"player_id", "77"}, {"answers", "[1,0,0,1,0]"}, {"game_version", "1"}}},
    };
    for (const Case& c : cases) {
        const server::Reply reply = api.Handle(c.method, c.fields);
        EXPECT_EQ(reply.status, 400) << c.method << " " << reply.Body();
        EXPECT_EQ(Snapshot(), before) << c.method << " " << reply.Body();
    }
}

TEST_F(ApiFixture, AccountsKeepOnlyAnArgon2idDigest) {
    const std::string phone = Register();
    const std::string tablet = Register();
    const std::string md5 = "5F4DCC3B5AA765D61D8327DEB882CF99";
    const auto reg = [&](const std::string& id, const std::string& email) {
        return User("authorizeUser",
                    {{"id", id}, {"email", email}, {"username", "Anna K"}, {"password", md5}})["result"];
    };
    EXPECT_EQ(reg(phone, "Anna@Example.org"), 1);
    EXPECT_EQ(reg(phone, "other@example.org"), -3);  // already registered
    EXPECT_EQ(reg(tablet, "anna@example.org"), -2);  // the address is taken, whatever its case
    EXPECT_EQ(Profile(phone)["user_data"]["name"], "Anna K");
    EXPECT_EQ(Profile(phone)["user_data"]["is_authorized"], 1);

    const std::string stored = QueryString("SELECT password FROM players WHERE id = " + phone);
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("5f4dcc3b"), std::string::npos);

    const auto login = [&](const std::string& email, const std::string& password) {
        return User("loginUser", {{"id", tablet}, {"email", email}, {"password", password}});
    };
    EXPECT_EQ(login("nobody@example.org", md5)["result"], -2);
    EXPECT_EQ(login("anna@example.org", "00000000000000000000000000000000")["result"], -1);
    const auto ok = login("ANNA@example.org", "5f4dcc3b5aa765d61d8327deb882cf99");
    EXPECT_EQ(ok["result"], 1);
    EXPECT_EQ(std::to_string(ok["id"].get<std::int64_t>()), phone);
}

TEST_F(ApiFixture, RenameAndTheSmallReports) {
    const std::string id = Register();
    EXPECT_EQ(User("renameUser", {{"id", id}, {"new_name", "  Ёлка \"7\" "}})["new_name"], "Ёлка \"7\"");
    EXPECT_EQ(Profile(id)["user_data"]["name"], "Ёлка \"7\"");
    User("setADID", {{"id", id}, {"new_name", "38400000-8cf0-11bd-b23e-10b96e40000d"}});
    Call("feedback", {{"player_id", id}, {"answers", "[1,0,0,1,0]"}, {"game_version", "1.0.0"}});
    EXPECT_EQ(QueryString("SELECT answers FROM feedback"), "[1,0,0,1,0]");
    Lobby("addTrophy", {{"id", id}, {"trophy_id", "4"}});
    Lobby("addTrophy", {{"id", id}, {"trophy_id", "5"}});
    Lobby("addTrophy", {{"id", id}, {"trophy_id", "5"}});
    const auto cups = nlohmann::json::parse(Profile(id)["user_data"]["cups_array"].get<std::string>());
    EXPECT_EQ(cups["4"], 1);
    EXPECT_EQ(cups["5"], 2);
}

TEST_F(ApiFixture, SideGameRanksComeFromReportedScores) {
    const std::string a = Register(), b = Register(), c = Register();
    const auto score = [&](const std::string& id, const char* action, const char* diff, const char* points) {
        User(action, {{"id", id}, {"diff", diff}, {"score", points}});
    };
    score(a, "send2048stat", "1", "4000");
    score(a, "send2048stat", "2", "900");
    score(b, "send2048stat", "1", "5000");
    score(c, "sendBlocksStat", "1", "70");
    const auto profile = Profile(a);
    EXPECT_EQ(profile["2048_position"], 2);
    EXPECT_EQ(profile["2048_leader"], 5000);
    EXPECT_EQ(profile["2048_position1"], 2);
    EXPECT_EQ(profile["2048_position2"], 1);
    EXPECT_EQ(profile["2048_leader2"], 900);
    EXPECT_EQ(profile["2048_position3"], 0);  // never played that size
    EXPECT_EQ(profile["blocks_position"], 0);
    EXPECT_EQ(profile["blocks_leader"], 70);
}

TEST_F(ApiFixture, SolitaireBestResultsShowTheTopAndTheOwnPlace) {
    std::vector<std::string> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(Register());
    const auto report = [&](const std::string& id, int time, int moves, int type = 1) {
        return User("solitaireStat", {{"id", id},
                                      {"time", std::to_string(time)},
                                      {"moves", std::to_string(moves)},
                                      {"type", std::to_string(type)}})["best_results"];
    };
    for (int i = 0; i < 7; ++i) report(ids[i], 100 + i * 10, 90);
    report(ids[0], 300, 50);    // a slower deal does not replace the player's best
    report(ids[1], 99, 90, 2);  // another solitaire
    const auto best = report(ids[7], 500, 10);
    ASSERT_EQ(best.size(), 7u);
    EXPECT_EQ(best[0]["player_id"], ids[0]);
    EXPECT_EQ(best[0]["time"], 100);
    EXPECT_EQ(best[0]["position"], 1);
    EXPECT_EQ(best[5]["player_id"], ids[5]);
    EXPECT_EQ(best[6]["player_id"], ids[7]);  // the own row with its true place
    EXPECT_EQ(best[6]["position"], 8);
    EXPECT_EQ(best[6]["name"], "Player");
    EXPECT_EQ(best[6]["date"], now);
}

TEST_F(ApiFixture, RegionalSettingsAndCountryLookup) {
    EXPECT_EQ(api.CountryLookupBody(), R"({"countryCode":"US"})");
    EXPECT_FALSE(User("getNode", {{"id", "1"}, {"platform", "tarvik"}}).contains("node"));
    EXPECT_FALSE(User("checkRuProxy", {{"id", "1"}, {"platform", "tarvik"}}).contains("ru_proxy"));
    server::Api routed(store,
                       {.countryCode = "RU", .node = "hub.example", .ruProxy = "http://proxy.example/"});
    EXPECT_EQ(routed.CountryLookupBody(), R"({"countryCode":"RU"})");
    const auto node = routed.Handle("user_data", {{"action", "getNode"}, {"id", "1"}});
    EXPECT_EQ(nlohmann::json::parse(*node.envelope.data)["node"], "hub.example");
    const auto proxy = routed.Handle("user_data", {{"action", "checkRuProxy"}, {"id", "1"}});
    EXPECT_EQ(nlohmann::json::parse(*proxy.envelope.data)["ru_proxy"], "http://proxy.example/");
}

TEST(ServerStore, StateSurvivesARestart) {
    const auto dir = std::filesystem::temp_directory_path() / ("tarvik-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "server.db").string();
    const server::ApiOptions options{.passwordCost = server::PasswordCost::Minimal};
    const server::Fields login{{"action", "loginUser"},
                               {"id", "3"},
                               {"email", "x@y.z"},
                               {"password", "0123456789abcdef0123456789abcdef"}};
    {
        server::Store store(path);
        server::Api api(store, options);
        api.Handle("user_data", {{"action", "registerUser"}});
        api.Handle("user_data", {{"action", "registerUser"}});
        server::Fields reg = login;
        reg["action"] = "authorizeUser";
        reg["id"] = "2";
        reg["username"] = "Kept";
        ASSERT_EQ(api.Handle("user_data", reg).status, 200);
    }
    {
        server::Store store(path);
        server::Api api(store, options);
        const auto reply = api.Handle("user_data", login);
        ASSERT_EQ(reply.status, 200);
        const auto data = nlohmann::json::parse(*reply.envelope.data);
        EXPECT_EQ(data["result"], 1);
        EXPECT_EQ(data["id"], 2);
        const auto next =
            nlohmann::json::parse(*api.Handle("user_data", {{"action", "registerUser"}}).envelope.data);
        EXPECT_EQ(next["id"], 4);
    }
    std::filesystem::remove_all(dir);
}
