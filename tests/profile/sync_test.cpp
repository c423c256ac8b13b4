#include "profile/profile_fixture.h"

#include <fstream>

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

TEST(Sync, AMemberThatEndsTheHandlingKeepsWhatCameBefore) {
    Sync f;
    auto reply = ProfileReply();
    reply["user_data"].erase("name");
    f.Deliver(reply);
    EXPECT_EQ(f.world.ExceptionCount(), 1);
    EXPECT_EQ(f.player->cupsCount1, 1);
    EXPECT_EQ(f.Number("cups1"), 1);
    EXPECT_EQ(f.metrics->GetVariable("username").text, "Player");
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
