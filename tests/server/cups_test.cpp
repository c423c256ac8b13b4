/*
 * Tests the cup timetable first as plain time arithmetic, then through whole cups played with
 * requests. The second part moves the fixture's `now` by hand, since the running cup, a player's
 * stage and the countdowns are all worked out against that clock. A cup game is a table search by
 * each player, a start report from each and one win claim, and the profile then shows how far the
 * player has come. The steps build on one another, so the order of the games and of the profile
 * reads matters.
 */
#include "server/api_fixture.h"
#include "server/core/schedule.h"

using tarvik_test::ApiFixture;
using tarvik_test::kWednesdayNoon;

// A cup lasts three hours and its end is exclusive. It runs at 18:00:00 and at 20:59:59, but at
// 21:00:00 the slot is already the next day's, with a start in the future.
TEST(CupSchedule, OneCupADayInTheEvening) {
    struct Case {
        std::int64_t at;
        server::Cup cup;
        bool running;
        std::int64_t startsAt;
    };
    const std::int64_t wednesday = kWednesdayNoon - 12 * 3600;
    const std::int64_t evening = 18 * 3600;
    const Case cases[] = {
        {kWednesdayNoon, server::Cup::Daily, false, wednesday + evening},
        {wednesday + evening, server::Cup::Daily, true, wednesday + evening},
        {wednesday + 21 * 3600 - 1, server::Cup::Daily, true, wednesday + evening},
        {wednesday + 21 * 3600, server::Cup::Daily, false, wednesday + server::kDay + evening},
        {wednesday + 3 * server::kDay + 19 * 3600, server::Cup::Weekly, true,
         wednesday + 3 * server::kDay + evening},
        {wednesday + 4 * server::kDay + 19 * 3600, server::Cup::Royal, true,
         wednesday + 4 * server::kDay + evening},
    };
    for (const Case& c : cases) {
        const server::CupSlot slot = server::CupSlotAt(c.at);
        EXPECT_EQ(slot.cup, c.cup) << c.at;
        EXPECT_EQ(slot.Running(c.at), c.running) << c.at;
        EXPECT_EQ(slot.start, c.startsAt) << c.at;
        EXPECT_EQ(slot.end, slot.start + 3 * 3600);
    }
    // Strictly after: asked at the very start of Wednesday's cup, it gives Thursday's.
    EXPECT_EQ(server::NextCupSlotAfter(wednesday + evening).start, wednesday + server::kDay + evening);
    // Weeks begin on Monday, so for Wednesday, 1 January the week starts two days earlier, in the
    // old year.
    EXPECT_EQ(server::WeekStart(kWednesdayNoon), wednesday - 2 * server::kDay);
    EXPECT_EQ(server::MonthStart(kWednesdayNoon), wednesday);
    EXPECT_EQ(server::DateDigits(wednesday - 1), 20241231);
}

class Cups : public ApiFixture {
  protected:
    // Returns 0 when the player can't enter that cup now, otherwise the id of the table.
    std::int64_t CupTable(const std::string& id, const char* cup = "1.0", const char* seats = "2") {
        return Find(id, {{"cup_type", cup}, {"players_count", seats}});
    }
    // Plays one cup game that `winner` wins.
    void Beat(const std::string& winner, const std::string& loser) {
        // The winner searches first and waits, so the loser's search must end at the same table. A
        // failed ASSERT leaves only this helper, not the test that called it.
        const auto table = CupTable(winner);
        ASSERT_GT(table, 0);
        ASSERT_EQ(CupTable(loser), table);
        StartOnline(winner);
        StartOnline(loser);
        ASSERT_TRUE(Win(winner, table));
    }
};

TEST_F(Cups, WinnersClimbToTheFinalAndTheCupDeliversGadgetFour) {
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(Register());
    auto profile = Profile(ids[0]);
    EXPECT_EQ(profile["cup_current"], 1);
    EXPECT_EQ(profile["cup_stage"], 0);  // not begun: the countdown runs to its start
    EXPECT_EQ(profile["cup_ends"], 6 * 3600);
    EXPECT_EQ(profile["next_tournament"], 6 * 3600);
    EXPECT_EQ(CupTable(ids[0]), 0);  // no cup is running

    // One minute into the cup: 10800 - 60 = 10740 seconds remain, and the next one starts in
    // 86340.
    now += 6 * 3600 + 60;
    profile = Profile(ids[0]);
    EXPECT_EQ(profile["cup_stage"], 8);
    EXPECT_EQ(profile["cup_ends"], 3 * 3600 - 60);
    EXPECT_EQ(profile["next_tournament"], 86400 - 60);

    Beat(ids[0], ids[1]);
    EXPECT_EQ(Profile(ids[0])["cup_stage"], 4);
    // The loser is out of this cup: it sees the next one and cannot play on in this one.
    const auto out = Profile(ids[1]);
    EXPECT_EQ(out["cup_stage"], 0);
    EXPECT_EQ(out["cup_ends"], 86400 - 60);
    EXPECT_EQ(CupTable(ids[1]), 0);

    Beat(ids[0], ids[2]);
    Beat(ids[0], ids[3]);
    // Three wins have taken the stage from 8 through 4 to 1, so the fourth game decides the cup.
    EXPECT_EQ(Profile(ids[0])["cup_stage"], 1);  // the final
    Beat(ids[0], ids[4]);

    // This read hands over the prize, so its reply has to be kept: the next profile no longer
    // carries it.
    profile = Profile(ids[0]);
    EXPECT_EQ(profile["cup_stage"], 0);
    ASSERT_TRUE(profile.contains("delivery"));
    const auto& prize = profile["delivery"];
    EXPECT_EQ(prize["skill_type"], "4");
    EXPECT_EQ(prize["skill_count"], "1");
    EXPECT_EQ(prize["keys"], "5");
    EXPECT_EQ(prize["level"], "0");
    EXPECT_EQ(profile["user_data"]["cup1"], 1);
    // Counts the games won in the cup, while `cup1` counts the cup itself.
    EXPECT_EQ(profile["user_data"]["tournament_wins"], 4);
    EXPECT_FALSE(Profile(ids[0]).contains("delivery"));  // given once
    EXPECT_EQ(CupTable(ids[0]), 0);                      // a won cup is over for its winner
}

TEST_F(Cups, TheRoyalCupOnSundaysIsPlayedFourAtATable) {
    now += 4 * 86400 + 7 * 3600;  // Sunday 19:00
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(Register());
    EXPECT_EQ(Profile(ids[0])["cup_current"], 3);
    EXPECT_EQ(CupTable(ids[0], "1", "2"), 0);  // the daily cup is not on
    const auto table = CupTable(ids[0], "3", "4");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(CupTable(ids[i], "3", "4"), table);
    // One win settles the table for all four: the winner moves from stage 8 to 4 and the other
    // three are out.
    ASSERT_TRUE(Win(ids[2], table));
    EXPECT_EQ(Profile(ids[2])["cup_stage"], 4);
    for (int i : {0, 1, 3}) EXPECT_EQ(Profile(ids[i])["cup_stage"], 0);
    // A public table of the same variant outside the cup is another table.
    EXPECT_NE(Find(ids[0], {{"players_count", "4"}}), table);
}
