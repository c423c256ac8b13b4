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

void Register(engine::World& world) {
    world.RegisterScene("PuzzleBlock", BuildPuzzleBlockScene);
    world.RegisterTemplate(kFigureTemplate, BuildPuzzleFigure);
}

std::string Saved(int points, const std::vector<blocks::Cell>& cells, std::array<int, 3> slots) {
    blocks::Game game;
    game.difficulty = 4;
    game.points = points;
    game.board = blocks::BoardFrom(cells);
    game.slots = slots;
    return blocks::WriteSavedGame(game);
}

struct Puzzle : SideSceneFixture {
    explicit Puzzle(const std::string& saved, engine::Vec2 screen = {1280, 720})
        : SideSceneFixture(
              "PuzzleBlock", Register,
              [saved](SideStandIn& s) {
                  s.difficultyBlocks = 4;
                  if (!saved.empty()) s.texts.emplace_back(blocks::kSavedGameVariable, saved);
              },
              screen) {}
    GameManagerPuzzleBlock& Manager() { return *Get("PuzzleBlock").Get<GameManagerPuzzleBlock>(); }
    // Drags the figure of a slot by its centre to a board cell's centre.
    void DropOn(int slot, int x, int y) {
        auto* figure = Manager().Figure(slot);
        ASSERT_TRUE(figure);
        Drag(Center(figure->Owner()), Center(*Manager().BoardCell(x, y)), 12);
        Run(0.3);
    }
};

TEST(SceneBlocks, ADropThatFillsARowClearsItAndScoresAndIsSaved) {
    std::vector<blocks::Cell> row;
    for (int x = 1; x <= 8; ++x) row.push_back({x, 1});
    Puzzle phone(Saved(0, row, {1, 9, 10}));
    phone.DropOn(1, 9, 1);
    auto& model = phone.Manager().Model();
    EXPECT_EQ(model.points, 9);
    EXPECT_TRUE(blocks::OccupiedCells(model.board).empty());
    EXPECT_EQ(model.slots[0], 0);
    std::string saved = phone.Variable(blocks::kSavedGameVariable);
    EXPECT_EQ(saved, R"({"d":4,"p":9,"x":[],"y":[],"bf":[0,9,10]})");

    Puzzle again(saved);  // killed and started again
    EXPECT_EQ(again.Manager().Model().slots, model.slots);
    EXPECT_EQ(again.Manager().Model().points, 9);
    EXPECT_EQ(phone.Exceptions() + again.Exceptions(), 0);
}

TEST(SceneBlocks, AFigureReleasedOffTheBoardGoesBackToItsSlot) {
    Puzzle phone(Saved(5, {{5, 5}}, {9, 10, 0}));
    auto& figure = phone.Manager().Figure(1)->Owner();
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
    EXPECT_EQ(blocks::OccupiedCells(phone.Manager().Model().board).size(), 1u);
    EXPECT_EQ(phone.Manager().Model().slots[0], 9);
    EXPECT_NEAR(figure.LocalPosition().x, home.x, 0.01);
    EXPECT_NEAR(figure.localScale.x, phone.Manager().SlotScale(), 0.01);
}

TEST(SceneBlocks, ADamagedSavedGameIsDroppedAndANewGameIsDealt) {
    Puzzle phone(R"({"d":4,"p":3,"x":[1,2],"y":[1],"bf":[1,2,3]})");
    EXPECT_EQ(phone.Variable(blocks::kSavedGameVariable), "");
    for (int id : phone.Manager().Model().slots) EXPECT_GE(id, 5);
    EXPECT_EQ(phone.Exceptions(), 0);
}

TEST(SceneBlocks, TheGameEndsWhenNoFigureFitsAndIsBookedOnce) {
    // A chequered board: single cells fit, five in a row does not, and no single cell completes a line.
    std::vector<blocks::Cell> cells;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            if ((x + y) % 2) cells.push_back({x, y});
    Puzzle phone(Saved(50, cells, {1, 35, 0}), {1024, 768});
    ASSERT_TRUE(phone.Manager().ipadLayout);
    phone.DropOn(1, 1, 1);
    EXPECT_TRUE(phone.Get("GameOver").ActiveInHierarchy());
    EXPECT_EQ(phone.StandIn().Count(SideBooking::Kind::OtherOver), 1);
    EXPECT_EQ(phone.StandIn().bookings.back().points, 50);
    EXPECT_EQ(phone.Variable(blocks::kSavedGameVariable), "");
    phone.Tap(phone.Get("UndoButton"));  // after the end, input does nothing
    EXPECT_EQ(phone.Variable(blocks::kSavedGameVariable), "");
    phone.Run(2);
    EXPECT_EQ(phone.world->ActiveScene(), "MainMenu");
    EXPECT_EQ(phone.StandIn().Count(SideBooking::Kind::OtherOver), 1);
    EXPECT_EQ(phone.Exceptions(), 0);
}

}  // namespace
}  // namespace tarvik
