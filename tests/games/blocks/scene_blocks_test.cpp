// The block puzzle scene played through pointer events: a drop that clears a row, a figure released off the
// board, a damaged saved game, the saved game across a restart, and a game played to its end.

#include <gtest/gtest.h>

#include "../side_scene_fixture.h"
#include "engine/world.h"
#include "games/blocks/game_manager_puzzle_block.h"
#include "games/blocks/saved_game.h"
#include "games/blocks/view_blocks.h"

namespace tarvik {
namespace {

using testing::SideSceneFixture;

// Fills a Game by hand and lets the game's own writer make the text. The difficulty must match the
// level 4 that Puzzle sets for the player, or the scene would drop the save and start afresh.
std::string Saved(int points, const std::vector<blocks::Cell>& cells, std::array<int, 3> slots) {
    blocks::Game game;
    game.difficulty = 4;
    game.points = points;
    game.board = blocks::BoardFrom(cells);
    game.slots = slots;
    return blocks::WriteSavedGame(game);
}

// Opens the puzzle scene with a player at difficulty 4 and, if one is given, a saved game already
// stored. `more` runs last, so a test can add to these settings or override them.
struct Puzzle : SideSceneFixture {
    explicit Puzzle(const std::string& saved, engine::Vec2 screen = {1280, 720}, std::string folder = "",
                    const SetUp& more = {})
        : SideSceneFixture(
              "PuzzleBlock",
              [saved, more](PlayerData& p, DataManager& m) {
                  p.gameTypeID = 2;
                  p.gameTypeScene = "PuzzleBlock";
                  p.gameBlocksDiffLevel = 4;
                  // An empty string leaves the store untouched, so a second Puzzle on the same
                  // folder finds what the first one saved.
                  if (!saved.empty()) m.SetVariable(blocks::kSavedGameVariable, saved);
                  if (more) more(p, m);
              },
              screen, std::move(folder)) {}
    GameManagerPuzzleBlock& Manager() { return *Get("PuzzleBlock").Get<GameManagerPuzzleBlock>(); }
    // Drags the figure of a slot by its centre to a board cell's centre.
    void DropOn(int slot, int x, int y) {
        auto* figure = Manager().Figure(slot);
        // Leaves DropOn only, not the test that called it, so the checks after the call still run.
        ASSERT_TRUE(figure);
        Drag(Center(figure->Owner()), Center(*Manager().BoardCell(x, y)), 12);
        Run(0.3);
    }
};

TEST(SceneBlocks, ADropThatFillsARowClearsItAndScoresAndIsSaved) {
    std::vector<blocks::Cell> row;
    for (int x = 1; x <= 8; ++x) row.push_back({x, 1});
    // Figure 1 is a single cell, and (9, 1) is the one gap in row 1. The drop clears 9 cells in
    // one line, for 9 × 1 = 9 points, and leaves the board empty.
    Puzzle phone(Saved(0, row, {1, 9, 10}));
    phone.DropOn(1, 9, 1);
    auto& model = phone.Manager().Model();
    EXPECT_EQ(model.points, 9);
    EXPECT_TRUE(blocks::OccupiedCells(model.board).empty());
    EXPECT_EQ(model.slots[0], 0);
    std::string saved = phone.Variable(blocks::kSavedGameVariable);
    EXPECT_EQ(saved, R"({"d":4,"p":9,"x":[],"y":[],"bf":[0,9,10]})");

    auto slots = model.slots;
    EXPECT_EQ(phone.Exceptions(), 0);
    // The folder outlives the device, and its name is all the second start needs to find the saved
    // game.
    std::string folder = phone.folder;
    phone.device.reset();  // killed and started again

    // No saved game is passed in, so the slots and points compared below can only come from the
    // folder.
    Puzzle again("", {1280, 720}, folder);
    EXPECT_EQ(again.Manager().Model().slots, slots);
    EXPECT_EQ(again.Manager().Model().points, 9);
    EXPECT_EQ(again.Exceptions(), 0);
}

TEST(SceneBlocks, AFigureReleasedOffTheBoardGoesBackToItsSlot) {
    Puzzle phone(Saved(5, {{5, 5}}, {9, 10, 0}));
    auto& figure = phone.Manager().Figure(1)->Owner();
    // Taken before the press, as the drag moves the figure away from its slot.
    engine::Vec2 home = figure.LocalPosition();
    // Over the board first (a valid preview), then away from it.
    phone.world->Input().PointerDown(SideSceneFixture::Center(figure));
    phone.Step();
    for (auto to : {SideSceneFixture::Center(*phone.Manager().BoardCell(2, 2)), engine::Vec2{1200, 700}}) {
        phone.world->Input().PointerMove(to);
        phone.Step(2);
    }
    phone.world->Input().PointerUp({1200, 700});
    phone.Run(0.4);
    // Only the cell at (5, 5) from the save remains: passing over a valid place must not put the
    // figure down.
    EXPECT_EQ(blocks::OccupiedCells(phone.Manager().Model().board).size(), 1u);
    EXPECT_EQ(phone.Manager().Model().slots[0], 9);
    EXPECT_NEAR(figure.LocalPosition().x, home.x, 0.01);
    // The scale is checked along with the position, so a figure back in its slot at the wrong size
    // fails too.
    EXPECT_NEAR(figure.localScale.x, phone.Manager().SlotScale(), 0.01);
}

TEST(SceneBlocks, ADamagedSavedGameIsDroppedAndANewGameIsDealt) {
    // Two x values against one y make the document damaged.
    Puzzle phone(R"({"d":4,"p":3,"x":[1,2],"y":[1],"bf":[1,2,3]})");
    EXPECT_EQ(phone.Variable(blocks::kSavedGameVariable), "");
    // A new deal at difficulty 4 starts at id 5, while the damaged text names 1, 2 and 3, so this
    // shows that no slot was taken from it.
    for (int id : phone.Manager().Model().slots) EXPECT_GE(id, 5);
    EXPECT_EQ(phone.Exceptions(), 0);
}

TEST(SceneBlocks, TheGameEndsWhenNoFigureFitsAndIsBookedOnce) {
    // A chequered board: single cells fit, five in a row does not, and no single cell completes a line.
    std::vector<blocks::Cell> cells;
    // Cells with an odd sum are filled, which leaves (1, 1) free for the single cell.
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            if ((x + y) % 2) cells.push_back({x, y});
    Puzzle phone(Saved(50, cells, {1, 35, 0}), {1024, 768});
    ASSERT_TRUE(phone.Manager().ipadLayout);
    // Figure 35 stays in slot 2, so no new deal follows, and five in a row finds no place on this
    // board.
    phone.DropOn(1, 1, 1);
    EXPECT_TRUE(phone.Get("GameOver").ActiveInHierarchy());
    // Run once right after the end and again in the main menu, so that a second booking made on
    // the way out would show up as an extra row or report.
    auto booked = [&] {
        auto stats = phone.Rows<MetricsTypes::other_stats>();
        auto log = phone.Rows<MetricsTypes::other_log>();
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0]->dict_gametype_id, 2);
        EXPECT_EQ(stats[0]->wins, 0);
        // The single cell completed no line, so the result is still the 50 points of the save.
        EXPECT_EQ(stats[0]->best, 50);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]->points, 50);
        EXPECT_EQ(log[0]->difficulty, 4);
        auto reports = phone.Sent("sendBlocksStat");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(SideSceneFixture::Field(reports[0], "score"), "50");
    };
    booked();
    EXPECT_EQ(phone.Variable(blocks::kSavedGameVariable), "");
    phone.Tap(phone.Get("UndoButton"));  // after the end, input does nothing
    EXPECT_EQ(phone.Variable(blocks::kSavedGameVariable), "");
    phone.Run(2);
    EXPECT_EQ(phone.world->ActiveScene(), "MainMenu");
    EXPECT_TRUE(phone.MenuReopenedTheSelection());
    booked();
    EXPECT_EQ(phone.Exceptions(), 0);
}

TEST(SceneBlocks, TheLeaderboardOfTheChosenDifficultyIsShownAndTheExitWindowRestarts) {
    // The game is at difficulty 4, so the labels must show the values ending in _4. The 99 set for
    // difficulty 1 is there to be noticed if the wrong field is read.
    Puzzle phone(Saved(5, {{5, 5}}, {9, 10, 0}), {1280, 720}, "", [](PlayerData& p, DataManager&) {
        p.PositionBlocks_4 = 3;
        p.LeaderBlocks_4 = 444;
        p.PositionBlocks_1 = 99;
    });
    EXPECT_EQ(phone.device->Text("PlayerPositionInLeaderboard"), "3");
    EXPECT_EQ(phone.device->Text("LeaderPoints"), "444");
    phone.Tap(phone.Get("MenuButton"));
    phone.Run(0.6);
    auto& window = phone.Get("ConfirmExitGameWithSave");
    EXPECT_TRUE(window.IsDescendantOf(phone.Get("GUI Layer")));
    phone.Tap(*window.FindDescendant("Restart"));
    phone.Run(0.3);
    EXPECT_EQ(phone.world->ActiveScene(), "PuzzleBlock");
    // The save had a cell at (5, 5) and 5 points. An empty board and 0 points show that the
    // restart did not load it again.
    EXPECT_TRUE(blocks::OccupiedCells(phone.Manager().Model().board).empty());
    EXPECT_EQ(phone.Manager().Model().points, 0);
    EXPECT_EQ(phone.Exceptions(), 0);
}

}  // namespace
}  // namespace tarvik
