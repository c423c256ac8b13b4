#include "profile/profile_fixture.h"

#include <fstream>
#include <functional>

#include "engine/ui/label.h"
#include "profile/profile_rules.h"

using namespace tarvik;
using namespace tarvik::testing;
using nlohmann::json;

namespace {

// 2025-12-29 09:20:00 UTC.
constexpr double kNow = 1767000000;

json ProfileReply() {
    json reply = {{"action", "getUserData"},
                  {"online_users2", 12},
                  {"online_users4", 8},
                  {"online_users_total", 20},
                  {"cup_stage", 2},
                  {"cup_current", 7},
                  {"cup_ends", 600},
                  {"next_tournament", 3600},
                  {"server_date", 20251229},
                  {"register_date", 20251201},
                  {"division_data", {{"hold_limit", 3}, {"levelup_limit", 7}, {"cup_limit", 9}}}};
    reply["user_data"] = {{"cup1", 1},
                          {"cup2", 2},
                          {"cup3", 3},
                          {"tournament_wins", 4},
                          {"games_new", 30},
                          {"wins_new", 11},
                          {"cups_array", "[1,2]"},
                          {"is_authorized", 1},
                          {"name", "Mila"},
                          {"division", 2},
                          {"division_games", 4},
                          {"division_wins", 2}};
    for (const char* board : {"2048", "blocks"}) {
        reply[std::string(board) + "_position"] = 5;
        reply[std::string(board) + "_leader"] = 9000;
        for (int size = 1; size <= 4; ++size) {
            reply[std::string(board) + "_position" + std::to_string(size)] = size;
            reply[std::string(board) + "_leader" + std::to_string(size)] = 100 * size;
        }
    }
    return reply;
}

// SQLite counts committed write transactions in the file's header.
std::uint32_t CommitCounter(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[28] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    return (std::uint32_t{header[24]} << 24) | (std::uint32_t{header[25]} << 16) |
           (std::uint32_t{header[26]} << 8) | header[27];
}

struct Sync : ProfileFixture {
    Sync() {
        ports.device->unixTime = kNow;
        metrics->SetVariable("id", 77);
        Step();
    }
    void Deliver(const json& reply) {
        ports.http->responder = [reply](const engine::HttpRequest&) { return Envelope(reply); };
        player->getPlayerData(false);
        Answer();
    }
};

}  // namespace

TEST(Sync, AProfileReplyIsAppliedInOneTransaction) {
    Sync f;
    f.world.CreateRoot("Count").AddTag("OnlineCountTotal");
    auto& total = f.world.Find("Count")->Add<engine::Label>("");
    const auto before = CommitCounter(f.MetricsPath());
    f.Deliver(ProfileReply());
    EXPECT_EQ(CommitCounter(f.MetricsPath()) - before, 1u);
    EXPECT_EQ(f.world.ExceptionCount(), 0);

    EXPECT_EQ(f.player->username, "Mila");
    EXPECT_EQ(f.metrics->GetVariable("username").text, "Mila");
    EXPECT_EQ(f.player->cupsCount3, 3);
    EXPECT_EQ(f.Number("online_games"), 30);
    EXPECT_EQ(total.Text(), "20");
    EXPECT_EQ(f.player->cupEnd, static_cast<std::int64_t>(kNow) + 600);
    EXPECT_EQ(f.Number("cup_end"), kNow + 600);
    EXPECT_EQ(f.player->LeaderBlocks_4, 400);
    EXPECT_EQ(f.Number("position3_2048"), 3);
    EXPECT_EQ(f.player->divisionThreshold2, 7);
    EXPECT_EQ(f.metrics->GetVariable("cups_array").text, "[1,2]");
    bool owned = false;
    f.metrics->GetRowData<MetricsTypes::purchased_companions>(4, owned);
    EXPECT_TRUE(owned);
}

// A reply from outside whose members are missing or of the wrong type: nothing is thrown, a member that
// ends the handling keeps what came before it, and a number that is not one leaves its stored value.
TEST(Sync, BadRepliesNeverThrowAndKeepWhatIsStored) {
    // The second reply changes every value the table looks at, and delivers 5 keys.
    json next = ProfileReply();
    next["user_data"]["cup1"] = 11;
    next["user_data"]["name"] = "Nora";
    next["user_data"]["division"] = 3;
    next["division_data"]["hold_limit"] = 4;
    next["online_users_total"] = 40;
    next["delivery"] = {
        {"level", "0"}, {"keys", "5"}, {"crystals", "0"}, {"skill_type", "0"}, {"skill_count", "0"}};
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        int cups1;
        const char* name;
        int division, hold, online, keysGiven;
    };
    const Case cases[] = {
        {"as sent", [](json&) {}, 11, "Nora", 3, 4, 40, 5},
        {"name a number", [](json& r) { r["user_data"]["name"] = 5; }, 11, "Mila", 2, 3, 40, 0},
        {"name missing", [](json& r) { r["user_data"].erase("name"); }, 11, "Mila", 2, 3, 40, 0},
        {"cups_array null", [](json& r) { r["user_data"]["cups_array"] = nullptr; }, 11, "Mila", 2, 3, 40, 0},
        {"cup1 null", [](json& r) { r["user_data"]["cup1"] = nullptr; }, 1, "Nora", 3, 4, 40, 5},
        {"cup1 a word", [](json& r) { r["user_data"]["cup1"] = "x"; }, 1, "Nora", 3, 4, 40, 5},
        {"division beyond an int", [](json& r) { r["user_data"]["division"] = 1e300; }, 11, "Nora", 2, 4, 40,
         5},
        {"online total an object", [](json& r) { r["online_users_total"] = json::object(); }, 11, "Nora", 3,
         4, 20, 5},
        {"user_data a text", [](json& r) { r["user_data"] = "x"; }, 1, "Mila", 2, 3, 20, 0},
        {"user_data a list",
         [](json& r) {
             r["user_data"] = json::array({1, "a"});
         },
         1, "Mila", 2, 3, 20, 0},
        {"action a number", [](json& r) { r["action"] = -1; }, 1, "Mila", 2, 3, 20, 0},
        {"division_data a list", [](json& r) { r["division_data"] = json::array(); }, 11, "Nora", 3, 3, 40,
         5},
        {"cup_ends and dates wrong",
         [](json& r) {
             r["cup_ends"] = "soon";
             r["server_date"] = nullptr;
             r["next_tournament"] = json::object();
         },
         11, "Nora", 3, 4, 40, 5},
        {"delivery keys null", [](json& r) { r["delivery"]["keys"] = nullptr; }, 11, "Nora", 3, 4, 40, 0},
        {"delivery keys beyond the counter", [](json& r) { r["delivery"]["keys"] = "99999999999"; }, 11,
         "Nora", 3, 4, 40, 0},
        {"delivery a text", [](json& r) { r["delivery"] = "x"; }, 11, "Nora", 3, 4, 40, 0},
        {"data a list",
         [](json& r) {
             r = json::array({1, 2});
         },
         1, "Mila", 2, 3, 20, 0},
    };
    for (const Case& c : cases) {
        Sync f;
        f.Deliver(ProfileReply());
        const auto cupEnd = f.player->cupEnd;
        const auto keys = f.player->keys;
        json reply = next;
        c.spoil(reply);
        f.ports.device->unixTime += 60;
        f.Deliver(reply);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.world.ExceptionCount(), 0);
        EXPECT_EQ(f.Number("cups1"), c.cups1);
        EXPECT_EQ(f.player->cupsCount1, c.cups1);
        EXPECT_EQ(f.metrics->GetVariable("username").text, c.name);
        EXPECT_EQ(f.player->username, c.name);
        EXPECT_EQ(f.Number("division"), c.division);
        EXPECT_EQ(f.Number("division_threshold1"), c.hold);
        EXPECT_EQ(f.Number("onlinetotal"), c.online);
        EXPECT_EQ(f.player->keys, keys + c.keysGiven);
        EXPECT_EQ(f.Number("keys"), keys + c.keysGiven);
        if (c.what == std::string("cup_ends and dates wrong")) {
            EXPECT_EQ(f.player->cupEnd, cupEnd);
            EXPECT_EQ(f.ports.notifications->scheduled.size(), 16u);  // the first reply's plan stays
        }
    }
}

// An id that cannot be read is no id: the next profile request registers again.
TEST(Sync, ARegistrationReplyWithoutANumberIdLeavesThePlayerUnregistered) {
    for (const json& id : {json("x"), json(nullptr), json::object(), json(1e300)}) {
        ProfileFixture f;
        f.Step();
        f.ports.http->responder = [id](const engine::HttpRequest&) {
            return Envelope({{"action", "registerUser"}, {"id", id}});
        };
        f.player->getPlayerData(true);
        f.Answer();
        SCOPED_TRACE(id.dump());
        EXPECT_EQ(f.world.ExceptionCount(), 0);
        EXPECT_EQ(f.player->id, 0);
        EXPECT_EQ(f.Number("id"), 0);
        EXPECT_TRUE(f.Sent("getUserData").empty());
        EXPECT_TRUE(f.Logged("stays unregistered"));
    }
}

TEST(Sync, ANewPlayerRegistersAndThenAsksForTheProfile) {
    ProfileFixture f;
    f.ports.device->unixTime = kNow;
    f.Step();
    f.ports.http->responder = [](const engine::HttpRequest& request) {
        if (FieldOf(request, "action") == "registerUser")
            return Envelope({{"action", "registerUser"}, {"id", 16777217}});
        return Reply(500, "");
    };
    f.player->getPlayerData(true);
    ASSERT_EQ(f.Sent("registerUser").size(), 1u);
    EXPECT_EQ(f.ports.http->sent[0].fields.size(), 1u);
    f.Answer();
    EXPECT_EQ(f.player->id, 16777217);
    EXPECT_EQ(f.Number("id"), 16777217);
    EXPECT_EQ(f.Number("registered"), kNow);  // a 32-bit float would have made it 1767000064
    ASSERT_EQ(f.Sent("getUserData").size(), 1u);
    EXPECT_EQ(FieldOf(f.Sent("getUserData")[0], "check_games"), "False");
    EXPECT_EQ(FieldOf(f.Sent("getUserData")[0], "id"), "16777217");
}

TEST(Sync, AnOlderInstallationsIdIsAdoptedWithoutRegistering) {
    ProfileFixture f;
    f.metrics->AddRowData(MetricsTypes::var_settings{.name = "playerid", .value = "16777219"});
    f.metrics->SetVariable("registered", 5);
    f.Step();
    f.player->getPlayerData(true);
    EXPECT_TRUE(f.Sent("registerUser").empty());
    ASSERT_EQ(f.Sent("getUserData").size(), 1u);
    EXPECT_EQ(FieldOf(f.Sent("getUserData")[0], "id"), "16777219");
    EXPECT_EQ(f.Number("id"), 16777219);
    EXPECT_EQ(f.Number("registered"), 0);
}

TEST(DailyBonus, DueFromNoonOfTheSecondMenuOpeningWhenTheServerDateMovedOn) {
    struct Case {
        int menuOpens, hour;
        std::int64_t last, server, registered;
        bool due;
    };
    const Case cases[] = {
        {2, 12, 20251228, 20251229, 20251201, true},  {2, 11, 20251228, 20251229, 20251201, false},
        {1, 15, 20251228, 20251229, 20251201, false}, {2, 12, 20251229, 20251229, 20251201, false},
        {2, 23, 20251228, 20251229, 20251229, false}, {3, 12, 0, 20251229, 20251228, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile_rules::DailyBonusDue(c.menuOpens, c.hour, c.last, c.server, c.registered), c.due)
            << c.menuOpens << " " << c.hour << " " << c.last << " " << c.registered;
}

TEST(DailyBonus, TheReplyOpensTheWindowAtLocalNoonNotAMinuteBefore) {
    for (const auto& [offset, opens] : {std::pair{9540, false}, std::pair{9600, true}}) {
        Sync f;
        f.MenuScene({"Windows/DailyBonusesWindow"});
        f.ports.device->utcOffset = offset;  // local 11:59, then 12:00
        f.player->menuOpens = 2;
        f.metrics->SetVariable("last_daily_bonus", "20251228");
        f.Deliver(ProfileReply());
        EXPECT_EQ(f.opened == std::vector<std::string>{"DailyBonusesWindow"}, opens) << offset;
        if (opens) EXPECT_TRUE(f.world.FindPath("Canvas/PopupLayer/DailyBonusesWindow"));
    }
}

TEST(Sync, NotificationsAreScheduledForEightDaysAndReplacedByTheNextReply) {
    Sync f;
    f.Deliver(ProfileReply());
    f.Deliver(ProfileReply());
    const auto& scheduled = f.ports.notifications->scheduled;
    ASSERT_EQ(scheduled.size(), 16u);
    // 09:20 UTC: the next day's noon is 26 h 40 min away.
    const double tillNoon = 14 * 3600 + 40 * 60 + 12 * 3600;
    for (int day = 0; day < 8; ++day) {
        EXPECT_EQ(scheduled[2 * day].delay, 3600 + day * 86400.0);
        EXPECT_EQ(scheduled[2 * day].title, "daily_tournament");
        EXPECT_EQ(scheduled[2 * day].text, "tournament_started");
        EXPECT_EQ(scheduled[2 * day + 1].delay, tillNoon + day * 86400.0);
        EXPECT_EQ(scheduled[2 * day + 1].title, "daily_notification_title");
    }
}

TEST(Sync, DivisionPopUpFollowsTheLimits) {
    EXPECT_EQ(profile_rules::DivisionPopup(10, 7, 3, 7), "Windows/DivisionsRise");
    EXPECT_EQ(profile_rules::DivisionPopup(10, 2, 3, 7), "Windows/DivisionsRelegate");
    EXPECT_EQ(profile_rules::DivisionPopup(10, 5, 3, 7), "Windows/DivisionsStay");
    EXPECT_EQ(profile_rules::DivisionPopup(10, 9, 3, 0), "Windows/DivisionsStay");
    EXPECT_EQ(profile_rules::DivisionPopup(9, 9, 3, 7), "");

    Sync f;
    f.MenuScene({"Windows/DivisionsRise"});
    auto reply = ProfileReply();
    reply["user_data"]["division_games"] = 10;
    reply["user_data"]["division_wins"] = 7;
    f.Deliver(reply);
    EXPECT_EQ(f.opened, std::vector<std::string>{"DivisionsRise"});
}

TEST(Sync, DeliveryGivesLevelKeysCrystalsAndGadgets) {
    Sync f;
    f.metrics->SetVariable("crystals", 8);
    f.metrics->AddRowData(MetricsTypes::gadgets{.dict_gadget_id = 3, .number = 1});
    const auto keys = f.player->keys;
    f.Deliver(
        {{"action", "getUserData"},
         {"delivery",
          {{"level", "4"}, {"keys", "-5"}, {"crystals", "-5"}, {"skill_type", "3"}, {"skill_count", "2"}}}});
    EXPECT_EQ(f.player->level, 4);
    EXPECT_EQ(f.levelUps, std::vector<int>{4});
    EXPECT_EQ(f.player->keys, keys);
    EXPECT_EQ(f.player->crystals, 3);
    EXPECT_EQ(f.metrics->GetTableData<MetricsTypes::gadgets>()[0]->number, 3);

    f.Deliver(
        {{"action", "getUserData"},
         {"delivery",
          {{"level", "0"}, {"keys", "2"}, {"crystals", "0"}, {"skill_type", "2"}, {"skill_count", "2"}}}});
    EXPECT_EQ(f.player->keys, keys + 2);
    auto gadgets = f.metrics->GetTableData<MetricsTypes::gadgets>();
    ASSERT_EQ(gadgets.size(), 2u);
    EXPECT_EQ(gadgets[1]->dict_gadget_id, 2);
    EXPECT_EQ(gadgets[1]->number, 2);
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}
