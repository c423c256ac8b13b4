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

struct Table : SideSceneFixture {
    Table()
        : SideSceneFixture("Klondike", [](PlayerData& p, DataManager&) {
              p.gameTypeID = 1;
              p.gameTypeScene = "Klondike";
              p.gameTypeDiffLevel = 3;
          }) {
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
    // The cards fly 0.3 s after the move and the shake, and the window follows 0.5 s after the first card
    // reaches its highest point, which takes at least 0.2 s.
    auto& king = table.CardAt(Suits::Pik, Ranks::K);
    table.Run(0.3 + 0.06 + 0.2 + 0.45);
    EXPECT_EQ(table.world->Find("GameOverSolitaire"), nullptr);
    EXPECT_GT(king.localScale.x, 1.05f);
    table.Run(3);
    EXPECT_NEAR(king.localScale.x, 1, 1e-4);  // back to its size as it falls
    auto booked = [&] {
        auto stats = table.Rows<MetricsTypes::solitaire_stats>();
        auto log = table.Rows<MetricsTypes::solitaire_log>();
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0]->dict_gametype_id, 1);
        EXPECT_EQ(stats[0]->wins, 1);
        EXPECT_EQ(stats[0]->best_moves, 1);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]->moves, 1);
        EXPECT_EQ(log[0]->difficulty, 3);
    };
    booked();
    EXPECT_TRUE(table.Get("GameOverSolitaire").ActiveInHierarchy());
    // The result window covers the table; and the undo itself does nothing after the end.
    auto* hit = table.HitAt(SideSceneFixture::Center(table.Get("UndoButton")));
    EXPECT_TRUE(hit && hit->IsDescendantOf(table.Get("GameOverSolitaire")));
    table.Manager().GoBackOneStep();
    table.Run(2);
    booked();
    EXPECT_EQ(table.Exceptions(), 0);
}

TEST(SceneKlondike, TheDealIsReportedAsASolitaireStartAndTheExitWindowLeavesForTheSelection) {
    Table table;
    auto starts = table.Sent("gameStartStats");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(SideSceneFixture::Field(starts[0], "game_type"), "3");
    EXPECT_EQ(SideSceneFixture::Field(starts[0], "game_id"), "1");
    std::size_t solitaireStarts = 0;
    for (auto& request : table.device->Ports().http->sent)
        if (SideSceneFixture::Field(request, "is_solitaire") == "1") ++solitaireStarts;
    EXPECT_EQ(solitaireStarts, 1u);

    table.Tap(table.Get("MenuButton"));
    table.Run(0.6);
    auto& window = table.Get("ConfirmExitGame");
    EXPECT_TRUE(window.IsDescendantOf(table.Get("PopupLayer")));
    table.Tap(*window.FindDescendant("Leave"));
    table.Run(0.2);
    EXPECT_EQ(table.world->ActiveScene(), "MainMenu");
    EXPECT_TRUE(table.MenuReopenedTheSelection());
    EXPECT_EQ(table.Exceptions(), 0);
}

}  // namespace
}  // namespace tarvik
