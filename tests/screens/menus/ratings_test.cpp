/*
 * Follows leaderboard data from the server's reply to the rows on screen. ReadRatingTables and the
 * text helpers are tested on their own first. The window test then installs an HTTP responder that
 * serves Reply, opens the window, waits for the first table and checks rows, tabs and the player's
 * own row. The responder has to be set before the window opens, so that its request finds an
 * answer; the last test sets none and expects the spinner to stay.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "menus_fixture.h"
#include "screens/leaderboards/ratings.h"
#include "screens/menu/services.h"

using menus_test::Phone;
using namespace tarvik::menus;

// Five members go in and three tables come out: total, day and week. The action and the empty
// "extra" take no number, so day lands at index 1, while the unreadable week keeps its place as an
// empty table. A table may come as an array or as text holding one.
TEST(Leaderboards, TablesAreNumberedByArrivalAndBadRowsDoNotBreakThem) {
    auto tables = ReadRatingTables(
        R"({"action": "getLeaderboards", "total": [{"position": 1, "name": "A"}], "extra": [],)"
        R"( "day": "[{\"position\": \"1\"}, 7, {\"name\": \"B\"}]", "week": "not json"})");
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0][0].at("name"), "A");
    // The position was sent as the number 1; cells are kept as text whichever way they arrive.
    EXPECT_EQ(tables[0][0].at("position"), "1");
    ASSERT_EQ(tables[1].size(), 2u);  // the element that is not a row is skipped
    EXPECT_EQ(tables[1][1].at("name"), "B");
    EXPECT_TRUE(tables[2].empty());
    EXPECT_EQ(LevelText("Level 25", "7"), "Level 7");
    // Only the quotation marks go; the words and the spaces between them stay.
    EXPECT_EQ(PlainName(R"("Ann" "the" Bold)"), "Ann the Bold");
}

namespace {

// Builds a reply with JSON nested as text: each table is dumped into a string in data, and data is
// dumped into a string in the body. The second row gets the id passed in, which must equal the
// phone's "id" variable for the window to find the player's own row.
std::string Reply(std::int64_t me) {
    nlohmann::json rows = nlohmann::json::array();
    rows.push_back({{"position", "1"},
                    {"name", "<b>\"Ann\"</b>"},
                    {"level", "12"},
                    {"games", "40"},
                    {"wins", "30"},
                    {"winrate", "75"},
                    {"cups", "3"},
                    {"division", "4"},
                    {"avatar", "2"},
                    {"player_id", "100"}});
    // The division that is no number and the avatar "0" are there to exercise the fallbacks
    // checked in the window test.
    rows.push_back({{"position", "2"},
                    {"name", "Me"},
                    {"level", "3"},
                    {"games", "5"},
                    {"wins", "2"},
                    {"winrate", "40"},
                    {"cups", "0"},
                    {"division", "nine"},
                    {"avatar", "0"},
                    {"player_id", std::to_string(me)}});
    // Members missing, and a name that the server would not keep.
    rows.push_back({{"position", "4"}, {"name", std::string(5000, 'W')}});
    // The week holds Ann alone, so the player's own row has nothing to show on that tab.
    nlohmann::json week = nlohmann::json::array();
    week.push_back(rows[0]);
    // ordered_json keeps members in the order they are added, and that order numbers the tables:
    // day first, then week.
    nlohmann::ordered_json data;
    data["action"] = "getLeaderboards";
    data["day"] = rows.dump();
    data["week"] = week.dump();
    nlohmann::json body = {{"result", 1}, {"data", data.dump()}};
    return body.dump();
}

}  // namespace

TEST(Leaderboards, RowsShowNamesLiterallyPlacesInColourAndTheOwnRowPerTab) {
    Phone phone("ratings");
    phone.SetVar("id", 555);
    phone.In([&] { phone.P().updateValues(); });
    phone->Ports().http->responder = [](const engine::HttpRequest& r) {
        bool boards = false;
        // Any other request gets result 0, so only the leaderboard request brings tables.
        for (auto& [k, v] : r.fields)
            if (k == "action" && v == "getLeaderboards") boards = true;
        return engine::HttpResponse{
            .code = 200, .body = boards ? Reply(555) : R"({"result": 0})", .connected = true};
    };
    auto* o = phone.In([] { return OpenPopup("Windows/RatingsWindow/RatingsWindow"); });
    auto path = o->Path();
    auto& w = *o->Get<RatingsWnd>();
    // Tables and tabs count from 1 in the window, unlike the vector from ReadRatingTables, so
    // index 1 is the day.
    ASSERT_TRUE(phone->RunUntil([&] { return w.loadedTables[1]; }, 5));
    phone->Run(0.5);
    EXPECT_FALSE(phone->Visible(path + "/Content/Panel/Body/Spinner"));
    auto* table = o->FindDescendant("RatingTable1");
    auto row = [&](int i) { return table->FindDescendant("Row" + std::to_string(i)); };
    ASSERT_NE(row(2), nullptr);
    auto* name = row(0)->FindDescendant("PlayerNickname")->Get<engine::Label>();
    // The quotes are stripped but the tags stay, and the literal flag has the label show them as
    // characters instead of applying them as markup.
    EXPECT_EQ(name->Text(), "<b>Ann</b>");
    EXPECT_TRUE(name->literal);
    // The 5000-letter name is replaced by "Player", and the row stays although most of its members
    // are missing.
    EXPECT_EQ(row(2)->FindDescendant("PlayerNickname")->Get<engine::Label>()->Text(), "Player");
    EXPECT_EQ(row(1)->FindDescendant("NumLabel")->Get<engine::Label>()->color, engine::Color::Hex(0xA0C5D4));
    EXPECT_EQ(row(0)->FindDescendant("PlayerLevel")->Get<engine::Label>()->Text(), "Level 12");
    EXPECT_EQ(row(1)->FindDescendant("Avatar")->Get<engine::Image>()->sprite, "avatars/1");  // "0": as made
    // "nine" falls back to division 1, while a readable "4" is used as it is.
    EXPECT_EQ(row(1)->FindDescendant("DivisionBlock")->Get<engine::Image>()->sprite, "divisions/1");
    EXPECT_EQ(row(0)->FindDescendant("DivisionBlock")->Get<engine::Image>()->sprite, "divisions/4");
    EXPECT_EQ(phone->Text(path + "/Content/Panel/Body/UserRatingRow/NumLabel"), "2");
    EXPECT_TRUE(phone->Visible(path + "/Content/Panel/Body/UserRatingRow"));

    // The week does not list the player; the day does again. The shown tab again does nothing.
    phone->Tap(path + "/Content/Panel/Body/Tabs/Tab2");
    // The shown tab has look 0; with tab 2 shown, tabs 1 and 3 have looks 1 and 2.
    EXPECT_EQ(w.TabLook(1), 1);
    EXPECT_EQ(w.TabLook(2), 0);
    EXPECT_EQ(w.TabLook(3), 2);
    EXPECT_FALSE(phone->Visible(path + "/Content/Panel/Body/UserRatingRow"));
    phone->Tap(path + "/Content/Panel/Body/Tabs/Tab2");
    EXPECT_EQ(w.currentTabID, 2);
    phone->Tap(path + "/Content/Panel/Body/Tabs/Tab1");
    EXPECT_TRUE(phone->Visible(path + "/Content/Panel/Body/UserRatingRow"));
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(Leaderboards, FailedRequestLeavesTheSpinnerTurning) {
    Phone phone("ratings-offline");
    auto* o = phone.In([] { return OpenPopup("Windows/RatingsWindow/RatingsWindow"); });
    // The condition never holds, so this simply runs for the whole time limit and gives the
    // request its chance to finish.
    phone->RunUntil([] { return false; }, 1);
    EXPECT_TRUE(phone->Visible(o->Path() + "/Content/Panel/Body/Spinner"));
    EXPECT_FALSE(o->Get<RatingsWnd>()->loadedTables[1]);
}
