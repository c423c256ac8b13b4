// The 2048 scene played through pointer events: swipes, undo, the saved game across a restart, a damaged
// saved game, and a game played to its end.

#include <gtest/gtest.h>

#include "../side_scene_fixture.h"
#include "core/base/utils.h"
#include "engine/world.h"
#include "games/game2048/game_manager_2048.h"
#include "games/game2048/saved_game.h"
#include "games/game2048/view_2048.h"

namespace tarvik {
namespace {

using testing::SideSceneFixture;

// The base gets a callback that fills in the player data. It captures saved and more by value, so
// it does not depend on the constructor's arguments living on. An empty saved text is not stored,
// so a scene opened on an existing folder keeps the save found there. The extra set-up runs last
// and can override the values set before it.
struct Game2048 : SideSceneFixture {
    explicit Game2048(const std::string& saved, engine::Vec2 screen = {1280, 720}, std::string folder = "",
                      const SetUp& more = {})
        : SideSceneFixture(
              "2048",
              [saved, more](PlayerData& p, DataManager& m) {
                  // Difficulty level 3, set below, plays on a side of 4, so the saves in these
                  // tests carry d 4; a save of another side would be dropped.
                  p.gameTypeID = 1;
                  p.gameTypeScene = "2048";
                  p.game2048DiffLevel = 3;
                  if (!saved.empty()) m.SetVariable(game2048::kSavedGameVariable, saved);
                  if (more) more(p, m);
              },
              screen, std::move(folder)) {}
    GameManager2048& Manager() { return *Get("2048").Get<GameManager2048>(); }
    // The drag starts in the middle of the field, and its offset gives the direction: {-300, 0}
    // swipes left.
    void Swipe(engine::Vec2 by) {
        engine::Vec2 from = Center(Get("GameFieldBlock"));
        Drag(from, from + by);
    }
    // Board tiles as the saved game lists them.
    std::vector<game2048::SavedStateCell> Tiles() { return game2048::TileRecords(Manager().Model()); }
};

TEST(Scene2048, SwipeMergesSavesAndAKilledGameComesBackAtThatMove) {
    Game2048 phone(R"({"d":4,"p":0,"x":[1,3],"y":[1,1],"v":[2,2]})");
    phone.Swipe({-300, 0});
    // Running 0.4 seconds carries the quarter second of the move past its end, where the new tile
    // appears.
    phone.Run(0.4);
    auto& model = phone.Manager().Model();
    EXPECT_EQ(model.points, 4);
    ASSERT_EQ(model.tiles.size(), 2u);  // the merged 4 and the new tile
    EXPECT_EQ(phone.Manager().TileAt(1, 1)->value, 4);
    std::string saved = phone.Variable(game2048::kSavedGameVariable);
    EXPECT_EQ(saved, game2048::WriteSavedGame(model));
    // With position 0, rfind can match only at the start, so this checks a prefix. The rest
    // depends on where the new tile landed.
    EXPECT_EQ(saved.rfind(R"({"d":4,"p":4,"x":[1,)", 0), 0u) << saved;

    auto tiles = phone.Tiles();
    EXPECT_EQ(phone.Exceptions(), 0);
    // What is compared later is copied out before the device goes. The folder carries the save
    // over, and the second scene passes no save text, so nothing but the stored one can bring the
    // tiles back.
    std::string folder = phone.folder;
    phone.device.reset();  // the application was killed and started again

    Game2048 again("", {1280, 720}, folder);
    EXPECT_EQ(again.Tiles(), tiles);
    EXPECT_EQ(again.Manager().Model().points, 4);
    EXPECT_EQ(again.Exceptions(), 0);
}

TEST(Scene2048, UndoDuringAMoveIsIgnoredAndUndoAfterItGoesBack) {
    Game2048 phone(R"({"d":4,"p":0,"x":[1,3],"y":[1,1],"v":[2,2]})");
    auto before = phone.Tiles();
    phone.Swipe({-300, 0});
    phone.Tap(phone.Get("UndoButton"));  // within the move's quarter second
    phone.Run(0.4);
    auto after = phone.Tiles();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(phone.Manager().Model().points, 4);

    phone.Tap(phone.Get("UndoButton"));
    EXPECT_EQ(phone.Tiles(), before);
    EXPECT_EQ(phone.Manager().Model().points, 0);
    // Undo rewrites the save too, so a restart would come back to the position shown.
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable),
              game2048::WriteSavedGame(phone.Manager().Model()));
    phone.Tap(phone.Get("UndoButton"));  // undo toggles between the last two positions
    EXPECT_EQ(phone.Tiles(), after);
}

TEST(Scene2048, ADamagedSavedGameIsDroppedAndANewGameStarts) {
    Game2048 phone(R"({"d":4,"p":12,"x":[1,3],"y":[2]})");
    EXPECT_EQ(phone.Manager().Model().tiles.size(), 2u);
    EXPECT_EQ(phone.Manager().Model().points, 0);
    // The new game is not stored yet at this point; the variable is empty.
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable), "");
    EXPECT_EQ(phone.Exceptions(), 0);
}

TEST(Scene2048, TheStartIsBookedAndTheBestAndTheLeaderboardComeFromThePlayersRecords) {
    Game2048 phone("", {1280, 720}, "", [](PlayerData& p, DataManager& m) {
        p.Position2048 = 7;
        p.Leader2048 = 90210;
        auto now = Utils::UNIXTime::Now();
        auto row = [&](int game, int difficulty, int age, int points) {
            MetricsTypes::other_log log;
            log.dict_gametype_id = game;
            log.difficulty = difficulty;
            log.date = now - age;
            log.points = points;
            m.AddRowData(log);
        };
        row(1, 3, 100, 500);    // today, this difficulty
        // 90000 seconds lie past the day of 86400 but within the week of 604800.
        row(1, 3, 90000, 800);  // this week
        row(1, 2, 50, 9000);    // another difficulty
        row(2, 3, 50, 7000);    // the block puzzle
    });
    // The shown best is the next one to beat, so it is the day's 500 and not the week's 800. The
    // 9000 and 7000 belong to another level and another game and do not count.
    EXPECT_EQ(phone.device->Text("HighScore"), "500");
    EXPECT_EQ(phone.device->Text("PlayerPositionInLeaderboard"), "7");
    EXPECT_EQ(phone.device->Text("LeaderPoints"), "90210");
    auto stats = phone.Rows<MetricsTypes::other_stats>();
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0]->games, 1);
    auto starts = phone.Sent("gameStartStats");
    ASSERT_EQ(starts.size(), 1u);
    // The report numbers this game 4, while the local records use 1 for it.
    EXPECT_EQ(SideSceneFixture::Field(starts[0], "game_type"), "4");
    EXPECT_EQ(SideSceneFixture::Field(starts[0], "game_diff"), "3");
    EXPECT_EQ(phone.Exceptions(), 0);
}

TEST(Scene2048, TheExitWindowCoversTheBoardAndLeavingKeepsTheGame) {
    Game2048 phone(R"({"d":4,"p":0,"x":[1,3],"y":[1,1],"v":[2,2]})");
    phone.Tap(phone.Get("MenuButton"));
    phone.Run(0.6);
    auto& window = phone.Get("ConfirmExitGameWithSave");
    EXPECT_TRUE(window.IsDescendantOf(phone.Get("GUI Layer")));
    auto before = phone.Tiles();
    phone.Swipe({-300, 0});  // on the window's dimmed background
    phone.Run(0.4);
    EXPECT_EQ(phone.Tiles(), before);
    // Taken after the blocked swipe, so the later comparison shows that leaving does not alter the
    // save.
    std::string saved = phone.Variable(game2048::kSavedGameVariable);
    phone.Tap(*window.FindDescendant("Leave"));
    phone.Run(0.2);
    EXPECT_EQ(phone.world->ActiveScene(), "MainMenu");
    EXPECT_TRUE(phone.MenuReopenedTheSelection());
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable), saved);
    EXPECT_EQ(phone.Exceptions(), 0);
}

TEST(Scene2048, AWinIsBookedOnceAndEndsTheGame) {
    Game2048 phone(R"({"d":4,"p":100,"x":[1,2],"y":[1,1],"v":[1024,1024]})", {1024, 768});
    // A screen of 1024 by 768 selects the iPad layout, so the win is played in that layout.
    ASSERT_TRUE(phone.Manager().useIpadLayout);
    phone.Swipe({-300, 0});
    phone.Run(0.4);
    EXPECT_TRUE(phone.Get("Victory").ActiveInHierarchy());
    // Exact row counts are the point here: the lambda runs once after the win and again after more
    // input, and a second booking would add a row or raise the counters.
    auto booked = [&] {
        auto stats = phone.Rows<MetricsTypes::other_stats>();
        auto log = phone.Rows<MetricsTypes::other_log>();
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0]->dict_gametype_id, 1);
        EXPECT_EQ(stats[0]->games, 1);
        EXPECT_EQ(stats[0]->wins, 1);
        // The merge of the two 1024 adds 2048 to the 100 points of the save.
        EXPECT_EQ(stats[0]->best, 2148);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]->points, 2148);
        EXPECT_EQ(log[0]->difficulty, 3);
        auto reports = phone.Sent("send2048stat");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(SideSceneFixture::Field(reports[0], "score"), "2148");
        EXPECT_EQ(SideSceneFixture::Field(reports[0], "diff"), "3");
    };
    booked();
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable), "");

    phone.Tap(phone.Get("UndoButton"));
    phone.Swipe({0, 300});
    phone.Run(0.5);
    booked();
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable), "");
    // No tap follows: the scene goes back to the menu by itself.
    phone.Run(2);
    EXPECT_EQ(phone.world->ActiveScene(), "MainMenu");
    EXPECT_TRUE(phone.MenuReopenedTheSelection());
    EXPECT_EQ(phone.Exceptions(), 0);
}

}  // namespace
}  // namespace tarvik
