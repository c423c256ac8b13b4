/*
 * Checks how stored cup text is parsed and what the profile window shows for it. Each window test
 * builds a ProfileScreen, whose constructor starts a Phone, hands it to the test's callback for
 * seeding, refreshes the player values and taps the menu's profile button. The assertions then
 * read texts, sprites and visibility by object name. Seeding belongs in that callback, because the
 * window is already open when the constructor returns.
 */
#include <gtest/gtest.h>

#include "data/metrics_types.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "menus_fixture.h"
#include "screens/menu/services.h"
#include "screens/profile/profile_window.h"

using menus_test::kPopups;
using menus_test::Phone;
using namespace tarvik::menus;

TEST(Profile, CupCountsReadFromTheStoredText) {
    struct Case {
        const char* text;
        std::array<int, 6> counts;
    };
    // Key "n" fills slot n - 1, so {"1": 2, "4": 1} gives {2, 0, 0, 1, 0, 0}. A count sent as text
    // still counts ("3" gives 3), a count that is no number gives 0, and text that is not a JSON
    // object gives six zeros.
    for (auto c : {Case{R"({"1": 2, "4": 1})", {2, 0, 0, 1, 0, 0}}, Case{"not json", {}},
                   Case{R"({"2": "3", "6": "x"})", {0, 3, 0, 0, 0, 0}}, Case{"[1,2]", {}}})
        EXPECT_EQ(ParseCups(c.text), c.counts) << c.text;
    EXPECT_EQ(OwnedOfTotal(1, 8), "<color=#FF9900>1</color>/8");
}

namespace {

struct ProfileScreen {
    Phone phone;
    std::string path;
    explicit ProfileScreen(const std::string& name, const std::function<void(Phone&)>& before = {})
        : phone(name) {
        // Seeding goes first so that updateValues and the window opened after it both work on the
        // seeded data.
        if (before) before(phone);
        phone.In([&] { phone.P().updateValues(); });
        phone->Tap(menus_test::kMenu + "/UserBlock/Profile");
        phone->Run(0.6);
        path = kPopups + "/ProfileWindowNew";
    }
    std::string Text(const std::string& name) { return phone->Text(path + "/" + Find(name)); }
    // Turns an object's name into its path below the window, so checks need not know the nesting:
    // for window W, "W/Content/CupCount1" becomes "Content/CupCount1", the + 1 dropping the slash.
    // With no match the name comes back unchanged and is then used as a direct child's path.
    std::string Find(const std::string& name) {
        auto* o = phone->Get(path).FindDescendant(name);
        return o ? o->Path().substr(path.size() + 1) : name;
    }
    bool Visible(const std::string& name) { return phone->Visible(path + "/" + Find(name)); }
};

}  // namespace

TEST(Profile, NewPlayerSeesDarkCupsOneCardBackAndTheSignInBlock) {
    ProfileScreen p("profile-new", [](Phone& phone) {
        phone.Db().SetVariable("cups_array", std::string(R"({"1": 2, "4": 1})"));
        phone.SetVar("joker_progress", 7);
    });
    ASSERT_TRUE(p.phone->Visible(p.path));
    EXPECT_TRUE(p.Visible("CupCount1"));
    EXPECT_EQ(p.Text("CupCount1"), "2");
    EXPECT_TRUE(p.Visible("CupCount4"));
    for (const char* dark : {"CupCount2", "CupCount3", "CupCount5", "CupCount6"})
        EXPECT_FALSE(p.Visible(dark));
    auto& root = p.phone->Get(p.path);
    EXPECT_EQ(root.FindDescendant("CupItem1")->Get<engine::Image>()->sprite, "cups/1");
    EXPECT_EQ(root.FindDescendant("CupItem2")->Get<engine::Image>()->sprite, "cups/off/2");
    // The joker cup's name carries its progress and its goal.
    EXPECT_NE(p.Text("CupName4").find("7/20"), std::string::npos) << p.Text("CupName4");
    // One card back counts as owned although the setup adds no covers row. The total is read from
    // the content table, so the check holds when card backs are added.
    EXPECT_EQ(p.Text("CoverCount"),
              OwnedOfTotal(
                  1, static_cast<int>(p.phone.Content().GetTableData<tarvik::DictTypes::covers>().size())));
    EXPECT_FALSE(p.Visible("profileBlockAuth"));
    EXPECT_TRUE(p.Visible("profileBlockUnauth"));
    EXPECT_EQ(root.FindDescendant("userBG")->Get<engine::Image>()->sprite, "ui/frame");
    EXPECT_EQ(p.Text("profileLevel"), "level <color=#FAD700>[1]</color>");
    EXPECT_EQ(p.phone->Faults(), 0);
}

TEST(Profile, QuestShowsItsProgressOnlyWhenItCountsMoreThanOne) {
    // Level 13: a quest of type 4 (held cards) shows its description alone, whatever its count.
    ProfileScreen held("profile-held", [](Phone& phone) { phone.SetVar("level", 13); });
    EXPECT_TRUE(held.Visible("currentLevelDescBig"));
    EXPECT_FALSE(held.Visible("currentLevelProgress"));
    // Level 3: two games in a row, with one done.
    ProfileScreen streak("profile-streak", [](Phone& phone) {
        phone.SetVar("level", 3);
        phone.SetVar("level_progress", 1);
    });
    // With a count to show, the small description stands in for the big one.
    EXPECT_FALSE(streak.Visible("currentLevelDescBig"));
    EXPECT_TRUE(streak.Visible("currentLevelDescSmall"));
    EXPECT_EQ(streak.Text("currentLevelProgress"), "1 of 2");
}

TEST(Profile, OwnedGadgetsAndCompanionsAreCountedOnceEach) {
    ProfileScreen p("profile-owned", [](Phone& phone) {
        auto& db = phone.Db();
        // Three uses of gadget 2 count as one gadget, and the row with number 0 does not count,
        // hence 1 of 4.
        db.AddRowData(tarvik::MetricsTypes::gadgets{.dict_gadget_id = 2, .number = 3});
        db.AddRowData(tarvik::MetricsTypes::gadgets{.dict_gadget_id = 3, .number = 0});
        // Card back 1 is the one a new player already has. Its row must not add to that, so rows 1
        // and 4 make 2, not 3.
        db.AddRowData(tarvik::MetricsTypes::covers{.dict_cover_id = 1});
        db.AddRowData(tarvik::MetricsTypes::covers{.dict_cover_id = 4});
        db.AddRowData(tarvik::MetricsTypes::purchased_companions{.id = 2});
        phone.SetVar("is_authorized", 1);
    });
    EXPECT_EQ(p.Text("GadgetCount"), OwnedOfTotal(1, 4));
    auto& content = p.phone.Content();
    EXPECT_EQ(p.Text("CoverCount"),
              OwnedOfTotal(2, static_cast<int>(content.GetTableData<tarvik::DictTypes::covers>().size())));
    EXPECT_EQ(
        p.Text("CompanionsCount"),
        OwnedOfTotal(1, static_cast<int>(content.GetTableData<tarvik::DictTypes::companions>().size())));
    EXPECT_TRUE(p.Visible("profileBlockAuth"));
}
