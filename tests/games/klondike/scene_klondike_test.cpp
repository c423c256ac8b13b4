// The Klondike scene played through pointer events from prepared positions: the last King to its
// foundation wins once; a card released over nothing goes back; a face-down card stays where it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "../side_scene_fixture.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "games/common/side_view.h"
#include "games/klondike/klondike_manager.h"
#include "games/klondike/view_klondike.h"

namespace tarvik {
namespace {

using klondike::Ranks;
using klondike::Suits;
using testing::SideSceneFixture;

struct Table : SideSceneFixture {
    // Stepped up to the deal, or on to when the deal's flight has ended.
    explicit Table(bool settled = true)
        : SideSceneFixture("Klondike", [](PlayerData& p, DataManager&) {
              p.gameTypeID = 1;
              p.gameTypeScene = "Klondike";
              p.gameTypeDiffLevel = 3;
          }) {
        while (!Manager().Dealt()) Step();  // the deal comes 0.2 s after the start
        if (settled) Run(1.5);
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
    // Between the waste and the first foundation lies bare table.
    engine::Vec2 bare = (SideSceneFixture::Center(table.Get("OpenCards")) +
                         SideSceneFixture::Center(table.Get("Collection0"))) *
                        0.5f;
    table.Drag(SideSceneFixture::Center(king), bare);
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

// A King from the waste lands on an empty column wherever it is let go over the column: on the slot's picture
// or below it, where the column's cards would lie. A Jack let go below a red Queen's picture lands on it.
TEST(SceneKlondike, ADropAnywhereOverAColumnLandsThere) {
    Table table;
    klondike::Game game;
    game.difficulty = 3;
    game.rules = klondike::RulesFor(3);
    game.table.waste = {{Suits::Tref, Ranks::J, true}, {Suits::Pik, Ranks::K, true}};
    game.table.columns[0] = {{Suits::Bub, Ranks::Two, false}, {Suits::Cherv, Ranks::Q, true}};
    game.table.columns[3] = {{Suits::Bub, Ranks::Five, true}};
    game.table.columns[4] = {{Suits::Bub, Ranks::A, true}};
    table.Manager().Prepare(game);
    table.Step();
    auto& slot = table.Get("Column2");
    const float height = SideSceneFixture::Height(slot);
    struct Case {
        const char* where;
        float below;  // slot heights below the slot's centre
    };
    for (Case c : {Case{"on the slot", 0}, Case{"just under the slot", 0.8f}, Case{"well under it", 1.6f}}) {
        engine::Vec2 to = SideSceneFixture::Center(slot) - engine::Vec2{0, c.below * height};
        table.Drag(SideSceneFixture::Center(table.CardAt(Suits::Pik, Ranks::K)), to);
        table.Run(0.5);
        auto& model = table.Manager().Model().table;
        ASSERT_EQ(model.columns[2].size(), 1u) << c.where;
        EXPECT_EQ(model.columns[2][0].rank, Ranks::K) << c.where;
        EXPECT_NEAR(table.CardAt(Suits::Pik, Ranks::K).LocalPosition().y, slot.LocalPosition().y, 0.01);
        table.Tap(table.Get("UndoButton"));
        table.Run(0.5);
        EXPECT_EQ(table.Manager().Model().table, game.table) << c.where;
    }

    // Below a column's last card, over the column's free space, the drop goes to that card: the black Jack
    // is refused on the red five and goes back to the waste, and lands on the red Queen.
    auto below = [&](engine::SceneObject& card) {
        return SideSceneFixture::Center(card) - engine::Vec2{0, height};
    };
    table.Drag(SideSceneFixture::Center(table.CardAt(Suits::Pik, Ranks::K)), table.Get("Column5").Position());
    table.Run(0.5);
    table.Drag(SideSceneFixture::Center(table.CardAt(Suits::Tref, Ranks::J)),
               below(table.CardAt(Suits::Bub, Ranks::Five)));
    table.Run(0.5);
    EXPECT_EQ(table.Manager().Model().table.waste.size(), 1u);
    table.Drag(SideSceneFixture::Center(table.CardAt(Suits::Tref, Ranks::J)),
               below(table.CardAt(Suits::Cherv, Ranks::Q)));
    table.Run(0.5);
    EXPECT_TRUE(table.Manager().Model().table.waste.empty());
    EXPECT_EQ(table.Manager().Model().table.columns[0].size(), 3u);
    // An empty foundation's slot still takes its Ace.
    table.Drag(SideSceneFixture::Center(table.CardAt(Suits::Bub, Ranks::A)),
               SideSceneFixture::Center(table.Get("Collection1")));
    table.Run(0.5);
    EXPECT_EQ(table.Manager().Model().table.collections[1].size(), 1u);
    EXPECT_EQ(table.Exceptions(), 0);
}

// The deal's flight, frame by frame on the virtual clock: the card at depth d of column c leaves the stock's
// top 0.1 s x (d + c) after the deal, lands 0.15 s later, and only then shows its face.
TEST(SceneKlondike, TheDealSendsTheColumnCardsOutOfTheStockOneAfterAnother) {
    Table table(false);
    auto& manager = table.Manager();
    const double dealt = table.world->Time();
    ASSERT_TRUE(manager.DealAnimating());
    auto& game = manager.Model();
    engine::Vec2 stockTop = manager.CardObject(game.table.stock.back())->Owner().LocalPosition();

    struct Watched {
        int depth, column;
        engine::SceneObject* object = nullptr;
        double left = -1, landed = -1;
    };
    std::vector<Watched> cards{{0, 0}, {0, 6}, {3, 4}, {2, 5}, {6, 6}};
    for (auto& w : cards) {
        w.object = &manager.CardObject(game.table.columns[w.column][w.depth])->Owner();
        EXPECT_NEAR(w.object->LocalPosition().x, stockTop.x, 0.01);
        EXPECT_NEAR(w.object->LocalPosition().y, stockTop.y, 0.01);
        EXPECT_EQ(w.object->Get<engine::Image>()->sprite, "covers/1");
    }
    for (int frame = 0; frame < 120; ++frame) {
        table.Step();
        double now = table.world->Time() - dealt;
        for (auto& w : cards) {
            bool moving = w.object->Get<Glide>()->Moving();
            if (w.left < 0 && moving) w.left = now;
            if (w.left >= 0 && w.landed < 0 && !moving) w.landed = now;
            // In flight the card shows its back.
            if (moving)
                EXPECT_EQ(w.object->Get<engine::Image>()->sprite, "covers/1") << w.depth << "," << w.column;
        }
    }
    for (auto& w : cards) {
        double start = 0.1 * (w.depth + w.column);
        EXPECT_NEAR(w.left, start, 1.5 / 60) << w.depth << "," << w.column;
        EXPECT_NEAR(w.landed - w.left, 0.15, 1.5 / 60) << w.depth << "," << w.column;
        bool top = w.depth == w.column;
        EXPECT_EQ(w.object->Get<engine::Image>()->sprite == "covers/1", !top) << w.depth << "," << w.column;
    }
    EXPECT_FALSE(manager.DealAnimating());

    EXPECT_EQ(table.Exceptions(), 0);
}

// Three cards fanned on the waste at difficulty 1 (the three of diamonds on top), the ace and two of diamonds
// on the first foundation, a face-down Queen under a face-up Jack in the first column, the rest in the stock.
klondike::Game ThreeOnTheWaste() {
    klondike::Game game;
    game.difficulty = 1;
    game.rules = klondike::RulesFor(1);
    auto card = [](Suits s, Ranks r, bool up) { return klondike::Card{s, r, up}; };
    game.table.waste = {card(Suits::Tref, Ranks::Nine, true), card(Suits::Pik, Ranks::Four, true),
                        card(Suits::Bub, Ranks::Three, true)};
    game.table.collections[0] = {card(Suits::Bub, Ranks::A, true), card(Suits::Bub, Ranks::Two, true)};
    game.table.columns[0] = {card(Suits::Cherv, Ranks::Q, false), card(Suits::Tref, Ranks::J, true)};
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r) {
            klondike::Card c = card(static_cast<Suits>(s), static_cast<Ranks>(r), false);
            auto same = [&](const klondike::Card& o) { return o.suit == c.suit && o.rank == c.rank; };
            auto& t = game.table;
            if (std::ranges::none_of(t.waste, same) && std::ranges::none_of(t.collections[0], same) &&
                std::ranges::none_of(t.columns[0], same))
                t.stock.push_back(c);
        }
    return game;
}

// A point where the pointer reaches this card: its centre, or else the strip along an edge that the cards
// over it leave bare.
std::optional<engine::Vec2> TouchPoint(Table& table, engine::SceneObject& card) {
    engine::Vec2 c[4];
    card.WorldCorners(c);
    engine::Vec2 low = c[0] + engine::Vec2{0.25f, 0.25f}, high = c[2] - engine::Vec2{0.25f, 0.25f};
    std::vector<engine::Vec2> points{SideSceneFixture::Center(card)};
    for (float x = low.x; x <= high.x; x += 0.5f) points.insert(points.end(), {{x, low.y}, {x, high.y}});
    for (float y = low.y; y <= high.y; y += 0.5f) points.insert(points.end(), {{low.x, y}, {high.x, y}});
    for (engine::Vec2 p : points)
        if (table.HitAt(p) == &card) return p;
    return std::nullopt;
}

// One tap on each kind of card: only the stock's cards turn the stock; a card that cannot move stays put,
// and so does the rest of the table.
TEST(SceneKlondike, OnlyTheStockTurnsTheStockAndACardThatCannotMoveTakesNoTap) {
    struct Row {
        const char* what;
        Suits suit;
        Ranks rank;
        bool turnsTheStock;
    };
    const Row rows[] = {
        {"the stock's top card", Suits::Pik, Ranks::K, true},
        {"the waste's top card", Suits::Bub, Ranks::Three, false},
        {"a covered waste card", Suits::Tref, Ranks::Nine, false},
        {"a foundation's top card", Suits::Bub, Ranks::Two, false},
        {"a covered foundation card", Suits::Bub, Ranks::A, false},
        {"a face-down column card", Suits::Cherv, Ranks::Q, false},
    };
    Table table;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto game = ThreeOnTheWaste();
        table.Manager().Prepare(game);
        table.Run(1);  // apart from the last row's tap: no double tap
        auto point = TouchPoint(table, table.CardAt(row.suit, row.rank));
        ASSERT_TRUE(point) << "the card cannot be touched";
        table.TapAt(*point);
        table.Run(0.5);
        auto& now = table.Manager().Model().table;
        if (row.turnsTheStock) {
            EXPECT_EQ(now.waste.size(), game.table.waste.size() + 3);
            EXPECT_EQ(now.stock.size(), game.table.stock.size() - 3);
        } else {
            EXPECT_EQ(now, game.table);
        }
        EXPECT_EQ(table.Manager().Model().moveCounter, 0);
    }
    // A double tap on the waste's top card sends it to its foundation.
    table.Manager().Prepare(ThreeOnTheWaste());
    table.Run(1);
    auto three = SideSceneFixture::Center(table.CardAt(Suits::Bub, Ranks::Three));
    table.TapAt(three);
    table.TapAt(three);
    table.Run(0.5);
    EXPECT_EQ(table.Manager().Model().table.collections[0].size(), 3u);
    EXPECT_EQ(table.Manager().Model().table.waste.size(), 2u);
    EXPECT_EQ(table.Exceptions(), 0);
}

// The cards show the back that the player chose, face down in the stock and in the columns.
TEST(SceneKlondike, TheCardsShowTheChosenBack) {
    SideSceneFixture table("Klondike", [](PlayerData& p, DataManager&) {
        p.gameTypeID = 1;
        p.gameTypeScene = "Klondike";
        p.gameTypeDiffLevel = 3;
        p.currentCover = 5;
    });
    table.Run(1.5);
    auto& manager = *table.Get("Klondike").Get<Klondike::KlondikeManager>();
    int backs = 0;
    for (auto& card : manager.Model().table.stock) {
        EXPECT_EQ(manager.CardObject(card)->Owner().Get<engine::Image>()->sprite, "covers/5");
        ++backs;
    }
    EXPECT_GT(backs, 0);
    auto& column = manager.Model().table.columns[6];
    EXPECT_EQ(manager.CardObject(column.front())->Owner().Get<engine::Image>()->sprite, "covers/5");
}

// A tap on the stock in mid-deal lands every card at once where the table has it.
TEST(SceneKlondike, ATapOnTheStockInMidDealLandsTheFlyingCards) {
    Table again(false);
    auto& second = again.Manager();
    again.Run(0.3);
    again.TapAt(SideSceneFixture::Center(again.Get("Deck")));
    again.Step();
    EXPECT_FALSE(second.DealAnimating());
    EXPECT_EQ(second.Model().table.waste.size(), 1u);
    auto& last = second.CardObject(second.Model().table.columns[6].back())->Owner();
    engine::Vec2 landed = last.LocalPosition();
    again.Run(1.5);
    EXPECT_EQ(last.LocalPosition().x, landed.x);
    EXPECT_EQ(last.LocalPosition().y, landed.y);
    EXPECT_NE(last.Get<engine::Image>()->sprite, "covers/1");
    EXPECT_EQ(again.Exceptions(), 0);
}

}  // namespace
}  // namespace tarvik
