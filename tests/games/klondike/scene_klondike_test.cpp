// The Klondike scene played through pointer events from prepared positions: the last King to its
// foundation wins once; a card released over nothing goes back; a face-down card stays where it is.

#include <gtest/gtest.h>

#include "../side_scene_fixture.h"
#include "engine/world.h"
#include "games/klondike/klondike_manager.h"
#include "games/klondike/view_klondike.h"

namespace tarvik {
namespace {

using klondike::Ranks;
using klondike::Suits;
using testing::SideSceneFixture;

void Register(engine::World& world) {
    world.RegisterScene("Klondike", BuildKlondikeScene);
}

struct Table : SideSceneFixture {
    Table() : SideSceneFixture("Klondike", Register, [](SideStandIn& s) { s.difficultySolitaire = 3; }) {
        Run(0.5);  // the deal comes 0.2 s after the start
    }
    Klondike::KlondikeManager& Manager() { return *Get("Klondike").Get<Klondike::KlondikeManager>(); }
    engine::SceneObject& CardAt(Suits s, Ranks r) { return Manager().CardObject({s, r, true})->Owner(); }
};

// Every card on its foundation but the King of spades, which lies alone in the first column; a face-down
// five of clubs under a face-up four of hearts in the second.
klondike::Game AlmostWon() {
    klondike::Game game;
    game.difficulty = 3;
    game.rules = klondike::RulesFor(3);
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r) {
            klondike::Card card{static_cast<Suits>(s), static_cast<Ranks>(r), true};
            if (s == 4 && r == 13)
                game.table.columns[0].push_back(card);
            else if ((s == 3 && r == 5) || (s == 2 && r == 4))
                continue;
            else if ((s == 3 && r > 5) || (s == 2 && r > 4))
                game.table.stock.push_back({card.suit, card.rank, false});
            else
                game.table.collections[s - 1].push_back(card);
        }
    game.table.columns[1] = {{Suits::Tref, Ranks::Five, false}, {Suits::Cherv, Ranks::Four, true}};
    return game;
}

TEST(SceneKlondike, ACardReleasedOverNothingGoesBackAndAFaceDownCardCannotBePickedUp) {
    Table table;
    auto game = AlmostWon();
    table.Manager().Prepare(game);
    table.Step();
    auto& king = table.CardAt(Suits::Pik, Ranks::K);
    engine::Vec2 home = king.LocalPosition();
    table.Drag(SideSceneFixture::Center(king), {640, 80});
    table.Run(0.5);
    EXPECT_EQ(table.Manager().Model().table, game.table);
    EXPECT_NEAR(king.LocalPosition().y, home.y, 0.01);

    // The face-down five shows a strip above the four; a drag there moves nothing.
    auto& five = table.CardAt(Suits::Tref, Ranks::Five);
    engine::Vec2 strip = SideSceneFixture::Center(five) + engine::Vec2{0, 60};
    ASSERT_EQ(table.HitAt(strip), &five);
    table.Drag(strip, SideSceneFixture::Center(table.Get("Collection2")));
    table.Run(0.5);
    EXPECT_EQ(table.Manager().Model().table, game.table);
    EXPECT_EQ(table.Manager().Model().moveCounter, 0);

    // Released outside the window: the drag is cut short and the card goes home.
    table.world->Input().PointerDown(SideSceneFixture::Center(king));
    table.Step();
    table.world->Input().PointerMove({100, 300});
    table.Step();
    table.world->Input().PointerLeft();
    table.Run(0.5);
    EXPECT_EQ(table.Manager().Model().table, game.table);
    EXPECT_NEAR(king.LocalPosition().y, home.y, 0.01);
    EXPECT_EQ(table.Exceptions(), 0);
}

TEST(SceneKlondike, TheLastKingOnItsFoundationWinsAndTheWinIsBookedOnce) {
    Table table;
    auto game = AlmostWon();
    game.table.stock.clear();
    for (int r = 5; r <= 13; ++r)
        game.table.collections[2].push_back({Suits::Tref, static_cast<Ranks>(r), true});
    for (int r = 4; r <= 13; ++r)
        game.table.collections[1].push_back({Suits::Cherv, static_cast<Ranks>(r), true});
    game.table.columns[1].clear();
    table.Manager().Prepare(game);
    table.Step();
    auto& queen = table.CardAt(Suits::Pik, Ranks::Q);
    table.Drag(SideSceneFixture::Center(table.CardAt(Suits::Pik, Ranks::K)), SideSceneFixture::Center(queen));
    EXPECT_TRUE(table.Manager().Model().won);
    table.Run(2);
    EXPECT_EQ(table.StandIn().Count(SideBooking::Kind::SolitaireWon), 1);
    EXPECT_EQ(table.StandIn().bookings.back().points, 1);  // the moves
    EXPECT_TRUE(table.Get("GameOverSolitaire").ActiveInHierarchy());
    table.Tap(table.Get("UndoButton"));
    table.Run(2);
    EXPECT_EQ(table.StandIn().Count(SideBooking::Kind::SolitaireWon), 1);
    EXPECT_EQ(table.Exceptions(), 0);
}

}  // namespace
}  // namespace tarvik
