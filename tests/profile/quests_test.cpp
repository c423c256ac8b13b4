/*
 * Checks how finished games and other actions move the current quest, and when that raises the
 * level and opens a window. Each fixture is given its list of quests or takes the default one, and
 * a Step runs the start before the player is called. The result is read from the stored
 * level_progress, from levelUps, and from opened, which lists the windows shown. Windows appear
 * some time after the action, so tests about them step the clock before they look.
 */
#include "profile/profile_fixture.h"

using namespace tarvik;
using namespace tarvik::testing;

TEST(Quests, ReachingTheCountRaisesTheLevelGivesKeysAndOpensTheProgressWindow) {
    ProfileFixture f;  // level 1: type 2 (wins), count 3
    // A layer that outlives its scene, with a canvas of its own (as the rewarded video's): not the scene's.
    auto& overlay = f.world.CreateRoot("Overlay");
    overlay.DontDestroyOnLoad();
    overlay.Add<engine::Canvas>();
    f.MenuScene({"Windows/NextLevelWindow"});
    f.Step();
    // Two of the three wins are already booked, so the single win below completes the quest.
    f.metrics->SetVariable("level_progress", 2);
    const auto keysBefore = f.player->keys;
    f.player->singleGameWon();
    EXPECT_EQ(f.player->level, 2);
    EXPECT_EQ(f.Number("level"), 2);
    EXPECT_EQ(f.Number("level_progress"), 0);
    EXPECT_EQ(f.player->keys, keysBefore + 3);
    EXPECT_EQ(f.levelUps, std::vector<int>{2});
    EXPECT_TRUE(f.opened.empty());
    // The window waits: it is still closed after 0.3 s and open by 0.6 s, while the level and keys
    // have changed at once.
    f.Step(0.3);
    EXPECT_TRUE(f.opened.empty());
    f.Step(0.3);
    EXPECT_EQ(f.opened, std::vector<std::string>{"NextLevelWindow"});
    // The full path proves that the window hangs under the scene's canvas and not under the
    // overlay's, which was created first.
    EXPECT_TRUE(f.world.FindPath("Canvas/PopupLayer/NextLevelWindow"));
}

TEST(Quests, ALossResetsAStreakWithoutAWindow) {
    ProfileFixture f({{.id = 1, .type = 1, .number = 5}, {.id = 2, .type = 2, .number = 5}});
    f.MenuScene({"Windows/NextLevelWindow"});
    f.Step();
    f.metrics->SetVariable("level_progress", 4);
    f.player->singleGameLose();
    // A whole second is longer than the window's delay, so an empty list means that none was due.
    f.Step(1);
    EXPECT_EQ(f.Number("level_progress"), 0);
    EXPECT_EQ(f.player->level, 1);
    EXPECT_TRUE(f.opened.empty());
}

// Only the action of the current quest's type moves its progress, and only within the quest's filters.
TEST(Quests, ProgressMovesOnlyForTheQuestsTypeAndFilters) {
    struct Case {
        const char* what;
        DictTypes::achievements quest;
        // A lower difficulty number is the harder one: a quest for 2 counts a win at 1 and ignores
        // a win at 3.
        int variant, difficulty;
        std::function<void(PlayerData&)> act;
        double progress;
    };
    const std::vector<Case> cases{
        {"win for a wins quest", {.type = 2}, 1, 4, [](PlayerData& p) { p.singleGameWon(); }, 1},
        {"draw for a wins quest", {.type = 2}, 1, 4, [](PlayerData& p) { p.singleGameNeutral(); }, 0},
        {"draw for a streak", {.type = 3}, 1, 4, [](PlayerData& p) { p.singleGameNeutral(); }, 1},
        {"win in the quest's variant",
         {.type = 13, .game_type = 5},
         5,
         4,
         [](PlayerData& p) { p.singleGameWon(); },
         1},
        {"win in another variant",
         {.type = 13, .game_type = 5},
         6,
         4,
         [](PlayerData& p) { p.singleGameWon(); },
         0},
        {"win at a harder difficulty",
         {.type = 12, .difficulty = 2},
         1,
         1,
         [](PlayerData& p) { p.singleGameWon(); },
         1},
        {"win at an easier difficulty",
         {.type = 12, .difficulty = 2},
         1,
         3,
         [](PlayerData& p) { p.singleGameWon(); },
         0},
        {"online win", {.type = 14}, 2, 1, [](PlayerData& p) { p.networkGameWon(); }, 1},
        {"four-seat start",
         {.type = 18},
         1,
         4,
         [](PlayerData& p) {
             // The seat count has to be in place before the start is booked, because that call is
             // what the quest counts.
             p.playersCount = 4;
             p.singleGameStarted();
         },
         1},
        {"chest for a wins quest",
         {.type = 2},
         1,
         4,
         [](PlayerData& p) { p.recordAction(QuestType::ChestOpened, 1); },
         0},
    };
    for (const auto& c : cases) {
        auto quest = c.quest;
        quest.id = 1;
        // Ten is out of reach for one action, so the progress can be read as 0 or 1 without a
        // level-up setting it back.
        quest.number = 10;
        ProfileFixture f({quest, {.id = 2, .type = 2, .number = 10}});
        f.Step();
        // Set after the Step, because the start fills in the difficulty from the stored variables
        // and would replace the case's value.
        f.player->gameTypeID = c.variant;
        f.player->gameTypeDiffLevel = c.difficulty;
        c.act(*f.player);
        EXPECT_EQ(f.Number("level_progress"), c.progress) << c.what;
    }
}

TEST(Quests, AtTheTopLevelProgressGrowsAndTheLevelStays) {
    // With a single quest there is no next level: three wins against a count of 1 leave progress
    // at 3 instead of resetting it.
    ProfileFixture f({{.id = 1, .type = 2, .number = 1}});
    f.Step();
    for (int i = 0; i < 3; ++i) f.player->singleGameWon();
    EXPECT_EQ(f.player->level, 1);
    EXPECT_EQ(f.Number("level_progress"), 3);
    EXPECT_TRUE(f.levelUps.empty());
}

TEST(Quests, TheWindowIsSkippedWhenItsTemplateIsNotRegistered) {
    ProfileFixture f;
    f.MenuScene({});
    f.Step();
    f.player->recordAction(QuestType::Win, 1);
    // By this time the window is open in the first test, so here it was skipped and is not merely
    // waiting.
    f.Step(0.6);
    EXPECT_TRUE(f.opened.empty());
    EXPECT_TRUE(f.Logged("Windows/NextLevelWindow is not registered"));
    EXPECT_EQ(f.world.ExceptionCount(), 0);
}
