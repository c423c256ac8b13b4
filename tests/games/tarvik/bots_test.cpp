#include <gtest/gtest.h>

#include "games/tarvik/bots.h"
#include "table_fixture.h"

namespace tarvik {
namespace {

using testing::CardAt;
using testing::HandCard;
using testing::Rig;
using testing::Scripted;

TEST(Bots, ATwoOnTheTableAdmitsOnlyTwos) {
    // 52 cards, pile empty, seat 1 knows the defender's hand. A two and its beating card lie on the
    // table; seat 1 holds a beatable two and an unbeatable seven.
    Rig rig(Rules::For(Variant::Deck52, 2, 1));
    rig.Trump(1).Hand(1, {{3, 0}, {4, 7}}).Hand(2, {{3, 5}, {2, 9}, {1, 3}}).Hand(1, {{2, 0}});
    TableState& table = rig.Bout(1, 2);
    table.Seat(1).visibleCardsToBot.fill(true);
    ASSERT_TRUE(Apply(table, Move::Attack(HandCard(table, 1, 2, 0)), Scripted{}.Source()));
    ASSERT_TRUE(
        Apply(table, Move::Beat(HandCard(table, 2, 2, 9), table.cardsOnTable[0]), Scripted{}.Source()));
    ASSERT_EQ(table.mover, 1);
    const BotView view = BotView::ForMover(table, false);
    EXPECT_EQ(view.FindMinimalUnbeatableCardAsOnTheTable(kAnyValue, false), -1);
    Scripted script{.fallback = 100};
    const auto move = BotMove(table, script.Source());
    ASSERT_TRUE(move.has_value());
    if (move->kind == MoveKind::Attack) EXPECT_EQ(table.Card(move->cards[0]).value, 0);
    EXPECT_TRUE(IsLegal(table, 1, *move));
}

TEST(Bots, TheLimitTwentyAdmitsTheTopValue) {
    Rig rig(Rules::For(Variant::SpadeQueen, 2, 4));
    rig.Trump(2).Hand(1, {{4, 9}}).Hand(2, {{1, 4}});
    TableState& table = rig.Bout(1, 2);
    const int queen = rig.Hand(2, {4, kTopValue});
    SortHands(table);
    ASSERT_TRUE(Apply(table, Move::Attack(HandCard(table, 1, 4, 9)), Scripted{}.Source()));
    const BotView view = BotView::ForMover(table, true);
    EXPECT_EQ(view.GetMinimalCard(table.cardsOnTable[0], false, kAnyValue), queen);
    EXPECT_EQ(view.GetMinimalCard(table.cardsOnTable[0], false, 12), -1);
    // Pile empty, difficulty 4, non-trump attack: B(20) beats with the queen.
    EXPECT_EQ(BotMove(table, Scripted{}.Source()), Move::Beat(queen, table.cardsOnTable[0]));
}

TEST(Bots, WhileThePileLastsATrumpAttackIsTakenOrBeatenLowByLevel) {
    // Seat 2 defends a trump seven with a trump ten (value 8) and an ace of trumps.
    for (int difficulty : {3, 4}) {
        for (int roll : {20, 21}) {
            Rig rig(Rules::For(Variant::Classic, 2, difficulty));
            rig.Trump(1).Hand(1, {{1, 5}, {2, 6}}).Hand(2, {{1, 8}, {1, 12}, {3, 4}}).Pile({{4, 4}});
            TableState& table = rig.Bout(1, 2);
            ASSERT_TRUE(Apply(table, Move::Attack(HandCard(table, 1, 1, 5)), Scripted{}.Source()));
            Scripted script{.values = {roll}};
            const auto move = BotMove(table, script.Source());
            ASSERT_TRUE(move.has_value());
            if (difficulty == 4 && roll == 20) {
                EXPECT_EQ(*move, Move::Beat(HandCard(table, 2, 1, 8), table.cardsOnTable[0]));
                EXPECT_EQ(script.asked, (std::vector<std::pair<int, int>>{{1, 101}}));
            } else {
                EXPECT_EQ(move->kind, MoveKind::Take) << difficulty << " " << roll;
                EXPECT_EQ(script.asked.size(), difficulty == 4 ? 1u : 0u);
            }
        }
    }
}

TEST(Bots, ADefenderThatCannotCoverEveryCardTakes) {
    // Two unbeaten fives; seat 2 could beat the suit-1 five alone.
    Rig rig(Rules::For(Variant::Transfer, 2, 4));
    rig.Trump(4).Hand(1, {{1, 5}, {2, 5}}).Hand(2, {{1, 9}, {3, 9}, {3, 10}});
    TableState& table = rig.Bout(1, 2, 1);
    ASSERT_TRUE(Apply(table, Move::AttackMany({HandCard(table, 1, 1, 5), HandCard(table, 1, 2, 5)}),
                      Scripted{}.Source()));
    EXPECT_FALSE(BotView::ForMover(table, true).CanBeatCardsOnTable(false));
    EXPECT_EQ(BotMove(table, Scripted{}.Source()), Move::Take());
}

TEST(Bots, AFirstAttackAlwaysLaysACard) {
    // No pair, nothing known: the low-value choice over the whole hand. Trumps come last in a
    // hand and never displace a non-trump, so the lowest non-trump is laid.
    Rig rig(Rules::For(Variant::Transfer, 2, 4));
    rig.Trump(1).Hand(1, {{1, 4}, {2, 10}, {3, 12}}).Hand(2, {{2, 4}}).Pile({{4, 4}});
    TableState& table = rig.Bout(1, 2);
    EXPECT_EQ(BotMove(table, Scripted{}.Source()), Move::Attack(HandCard(table, 1, 2, 10)));

    // A pair below the jack is laid first.
    Rig pair(Rules::For(Variant::Transfer, 2, 4));
    pair.Trump(1).Hand(1, {{2, 6}, {3, 6}, {4, 5}}).Hand(2, {{2, 4}}).Pile({{4, 4}});
    TableState& p = pair.Bout(1, 2);
    const auto move = BotMove(p, Scripted{}.Source());
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(p.Card(move->cards[0]).value, 6);
}

TEST(Bots, TransferCandidates) {
    auto transferRig = [](CardAt own, bool pileLeft) {
        auto r = std::make_unique<Rig>(Rules::For(Variant::Transfer, 3, 4));
        r->Trump(1).Hand(1, {{2, 5}}).Hand(2, {own, {3, 12}}).Hand(3, {{4, 7}, {4, 8}, {4, 9}});
        if (pileLeft) r->Pile({{4, 4}});
        r->Bout(1, 2);
        EXPECT_TRUE(Apply(r->table, Move::Attack(HandCard(r->table, 1, 2, 5)), Scripted{}.Source()));
        return r;
    };
    {
        auto r = transferRig({3, 5}, true);  // a non-trump five
        EXPECT_EQ(BotMove(r->table, Scripted{}.Source()), Move::Transfer(HandCard(r->table, 2, 3, 5)));
    }
    {
        auto r = transferRig({1, 5}, true);  // a trump five while the pile lasts: ten or lower is fine
        EXPECT_EQ(BotMove(r->table, Scripted{}.Source()), Move::Transfer(HandCard(r->table, 2, 1, 5)));
    }
    {
        // No transfer in the first bout.
        auto r = transferRig({1, 5}, true);
        r->table.gameTurn = 1;
        const auto move = BotMove(r->table, Scripted{.fallback = 1}.Source());
        ASSERT_TRUE(move.has_value());
        EXPECT_NE(move->kind, MoveKind::Transfer);
    }
}

}  // namespace
}  // namespace tarvik
