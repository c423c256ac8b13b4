// The 2048 scene played through pointer events: swipes, undo, the saved game across a restart, a damaged
// saved game, and a game played to its end.

#include <gtest/gtest.h>

#include "../side_scene_fixture.h"
#include "engine/world.h"
#include "games/game2048/game_manager_2048.h"
#include "games/game2048/saved_game.h"
#include "games/game2048/view_2048.h"

namespace tarvik {
namespace {

using testing::SideSceneFixture;

void Register(engine::World& world) {
    world.RegisterScene("2048", Build2048Scene);
    world.RegisterTemplate(kTileTemplate2048, BuildTile2048);
}

struct Game2048 : SideSceneFixture {
    explicit Game2048(const std::string& saved, engine::Vec2 screen = {1280, 720})
        : SideSceneFixture(
              "2048", Register,
              [saved](SideStandIn& s) {
                  s.difficulty2048 = 3;
                  if (!saved.empty()) s.texts.emplace_back(game2048::kSavedGameVariable, saved);
              },
              screen) {}
    GameManager2048& Manager() { return *Get("2048").Get<GameManager2048>(); }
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
    phone.Run(0.4);
    auto& model = phone.Manager().Model();
    EXPECT_EQ(model.points, 4);
    ASSERT_EQ(model.tiles.size(), 2u);  // the merged 4 and the new tile
    EXPECT_EQ(phone.Manager().TileAt(1, 1)->value, 4);
    std::string saved = phone.Variable(game2048::kSavedGameVariable);
    EXPECT_EQ(saved, game2048::WriteSavedGame(model));
    EXPECT_EQ(saved.rfind(R"({"d":4,"p":4,"x":[1,)", 0), 0u) << saved;

    Game2048 again(saved);  // the application was killed and started again
    EXPECT_EQ(again.Tiles(), phone.Tiles());
    EXPECT_EQ(again.Manager().Model().points, 4);
    EXPECT_EQ(phone.Exceptions() + again.Exceptions(), 0);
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
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable),
              game2048::WriteSavedGame(phone.Manager().Model()));
    phone.Tap(phone.Get("UndoButton"));  // undo toggles between the last two positions
    EXPECT_EQ(phone.Tiles(), after);
}

TEST(Scene2048, ADamagedSavedGameIsDroppedAndANewGameStarts) {
    Game2048 phone(R"({"d":4,"p":12,"x":[1,3],"y":[2]})");
    EXPECT_EQ(phone.Manager().Model().tiles.size(), 2u);
    EXPECT_EQ(phone.Manager().Model().points, 0);
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable), "");
    EXPECT_EQ(phone.Exceptions(), 0);
}

TEST(Scene2048, AWinIsBookedOnceAndEndsTheGame) {
    Game2048 phone(R"({"d":4,"p":100,"x":[1,2],"y":[1,1],"v":[1024,1024]})", {1024, 768});
    ASSERT_TRUE(phone.Manager().useIpadLayout);
    phone.Swipe({-300, 0});
    phone.Run(0.4);
    EXPECT_TRUE(phone.Get("Victory").ActiveInHierarchy());
    EXPECT_EQ(phone.StandIn().Count(SideBooking::Kind::OtherOver), 1);
    EXPECT_TRUE(phone.StandIn().bookings.back().win);
    EXPECT_EQ(phone.StandIn().bookings.back().points, 2148);
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable), "");

    phone.Tap(phone.Get("UndoButton"));
    phone.Swipe({0, 300});
    phone.Run(0.5);
    EXPECT_EQ(phone.StandIn().Count(SideBooking::Kind::OtherOver), 1);
    EXPECT_EQ(phone.Variable(game2048::kSavedGameVariable), "");
    phone.Run(2);
    EXPECT_EQ(phone.world->ActiveScene(), "MainMenu");
    EXPECT_TRUE(phone.StandIn().autoShowOtherGames);
    EXPECT_EQ(phone.Exceptions(), 0);
}

}  // namespace
}  // namespace tarvik
