// The Spider scene played through pointer events from a prepared position: the Ace that completes the
// eighth run wins, once; a drop on a card that is not a column's last is refused.

#include <gtest/gtest.h>

#include "../side_scene_fixture.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "games/spider/spider_solitaire.h"
#include "games/spider/view_spider.h"

namespace tarvik {
namespace {

using testing::SideSceneFixture;

struct Spider : SideSceneFixture {
    explicit Spider(int difficulty = 4)
        : SideSceneFixture("Spider", [difficulty](PlayerData& p, DataManager&) {
              p.gameTypeID = 2;
              p.gameTypeScene = "Spider";
              p.gameTypeDiffLevel = difficulty;
          }) {}
    SpiderSolitaire& Manager() { return *Get("Spider").Get<SpiderSolitaire>(); }
    engine::SceneObject& CardAt(int column, int depth) {
        return Manager().CardObject(Manager().Model().table.columns[column][depth].cardIndex)->Owner();
    }
};

// Seven runs removed; King to two of the last run in column 0, its Ace alone in column 1, a lone Queen
// in column 2.
spider::Game LastAce() {
    spider::Game game;
    game.difficulty = 4;
    auto deck = spider::GenerateDeck(4);
    auto run = [&](int set) {
        std::vector<spider::SpiderCard> cards;
        for (int n = spider::kKing; n >= 1; --n) cards.push_back(deck[set * 13 + n - 1]);
        cards.push_back(deck[set * 13 + spider::kAce - 1]);
        for (auto& c : cards) c.isShowed = true;
        return cards;
    };
    for (int set = 0; set < 7; ++set) game.table.removed.push_back(run(set));
    auto last = run(7);
    game.table.columns[1] = {last.back()};
    last.pop_back();
    game.table.columns[0] = last;
    return game;
}

// Spider keeps its own back whatever back the player chose for the other tables.
TEST(SceneSpider, TheCardsShowTheFirstBackWhateverBackIsChosen) {
    SideSceneFixture table("Spider", [](PlayerData& p, DataManager&) {
        p.gameTypeID = 2;
        p.gameTypeScene = "Spider";
        p.gameTypeDiffLevel = 4;
        p.currentCover = 5;
    });
    table.Run(1.5);
    auto& manager = *table.Get("Spider").Get<SpiderSolitaire>();
    auto& column = manager.Model().table.columns[0];
    ASSERT_GT(column.size(), 1u);
    ASSERT_FALSE(column.front().isShowed);
    EXPECT_EQ(manager.CardObject(column.front().cardIndex)->Owner().Get<engine::Image>()->sprite, "covers/1");
    EXPECT_EQ(table.Exceptions(), 0);
}

TEST(SceneSpider, TheAceThatCompletesTheEighthRunWinsOnce) {
    Spider table;
    table.Manager().Prepare(LastAce());
    table.Step();
    // Onto the middle of the run: refused, the Ace goes back.
    table.Drag(SideSceneFixture::Center(table.CardAt(1, 0)), SideSceneFixture::Center(table.CardAt(0, 3)));
    table.Run(0.3);
    EXPECT_EQ(table.Manager().Model().movesCount, 0);
    EXPECT_EQ(table.Manager().Model().table.columns[1].size(), 1u);

    // The completed run stays on its column for 0.2 s after the drop, then goes, and the game is won.
    table.Drag(SideSceneFixture::Center(table.CardAt(1, 0)), SideSceneFixture::Center(table.CardAt(0, 11)));
    const double dropped = table.world->Time();
    auto& model = table.Manager().Model();
    while (model.table.removed.size() < 8u && table.world->Time() - dropped < 1) {
        EXPECT_EQ(model.table.columns[0].size(), 13u);
        EXPECT_FALSE(model.won);
        EXPECT_EQ(table.world->Find("GameOverSolitaire"), nullptr);
        table.Step();
    }
    EXPECT_NEAR(table.world->Time() - dropped, 0.2, 1.5 / 60);
    EXPECT_TRUE(model.won);
    EXPECT_TRUE(model.table.columns[0].empty());
    table.Run(1);
    auto booked = [&] {
        auto stats = table.Rows<MetricsTypes::solitaire_stats>();
        ASSERT_EQ(stats.size(), 1u);
        EXPECT_EQ(stats[0]->dict_gametype_id, 2);
        EXPECT_EQ(stats[0]->wins, 1);
        EXPECT_EQ(stats[0]->best_moves, 1);
        EXPECT_EQ(table.Rows<MetricsTypes::solitaire_log>().size(), 1u);
    };
    booked();
    EXPECT_TRUE(table.Get("GameOverSolitaire").ActiveInHierarchy());
    // The result window covers the table; and the undo itself does nothing after the end.
    auto* hit = table.HitAt(SideSceneFixture::Center(table.Get("UndoButton")));
    EXPECT_TRUE(hit && hit->IsDescendantOf(table.Get("GameOverSolitaire")));
    table.Manager().stepBack();
    table.Run(1);
    booked();
    EXPECT_EQ(table.Exceptions(), 0);
}

// A card let go anywhere over an empty column's lane lands there: on the slot's picture or below it. Over a
// column's lane below its last card, the drop goes to that card.
TEST(SceneSpider, ADropAnywhereOverAColumnLandsThere) {
    Spider table;
    spider::Game game;
    game.difficulty = 4;
    auto deck = spider::GenerateDeck(4);
    auto card = [&](int set, int nominal, bool shown) {
        auto c = deck[set * 13 + nominal - 1];
        c.isShowed = shown;
        return c;
    };
    for (int c = 1; c < spider::kColumns; ++c) game.table.columns[c] = {card(c % 8, 9, c > 3)};
    game.table.columns[1].push_back(card(0, 4, true));  // a five
    game.table.columns[2].push_back(card(1, 6, true));  // a seven
    game.table.columns[3].push_back(card(2, 5, true));  // a six
    table.Manager().Prepare(game);
    table.Step();
    auto& slot = table.Get("Column0");
    const float height = SideSceneFixture::Height(slot);
    for (float below : {0.f, 0.8f, 1.6f}) {
        table.Drag(SideSceneFixture::Center(table.CardAt(1, 1)),
                   SideSceneFixture::Center(slot) - engine::Vec2{0, below * height});
        table.Run(0.5);
        ASSERT_EQ(table.Manager().Model().table.columns[0].size(), 1u) << below;
        table.Tap(table.Get("UndoButton"));
        table.Run(0.5);
        EXPECT_EQ(table.Manager().Model().table, game.table) << below;
    }
    // Under the seven the five is refused; under the six it lands.
    table.Drag(SideSceneFixture::Center(table.CardAt(1, 1)),
               SideSceneFixture::Center(table.CardAt(2, 1)) - engine::Vec2{0, height});
    table.Run(0.5);
    EXPECT_EQ(table.Manager().Model().table, game.table);
    table.Drag(SideSceneFixture::Center(table.CardAt(1, 1)),
               SideSceneFixture::Center(table.CardAt(3, 1)) - engine::Vec2{0, height});
    table.Run(0.5);
    EXPECT_EQ(table.Manager().Model().table.columns[3].size(), 3u);
    EXPECT_EQ(table.Exceptions(), 0);
}

// At the difficulty without undo the undo button is gone and the restart button takes its place, so no
// gap is left in the bar; a game with undo puts both back.
TEST(SceneSpider, WithoutUndoTheRestartButtonClosesTheGap) {
    Spider table(1);
    auto& undo = table.Get("UndoButton");
    auto& restart = table.Get("RestartButton");
    EXPECT_FALSE(undo.ActiveInHierarchy());
    engine::Vec2 undoSpot = undo.LocalPosition(), restartSpot = restart.LocalPosition();
    EXPECT_EQ(restartSpot.x, undoSpot.x);
    EXPECT_EQ(restartSpot.y, undoSpot.y);

    auto game = LastAce();
    game.difficulty = 2;
    table.Manager().Prepare(game);
    table.Step();
    EXPECT_TRUE(undo.ActiveInHierarchy());
    EXPECT_GT(restart.LocalPosition().x, undo.LocalPosition().x + 100);
    table.Tap(undo);
    table.Tap(restart);
    table.Step(2);
    EXPECT_EQ(table.world->ActiveScene(), "Spider");
    EXPECT_EQ(table.Exceptions(), 0);
}

}  // namespace
}  // namespace tarvik
