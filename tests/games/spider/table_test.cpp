/*
 * Tests the Spider rules on the bare game state, with no scene. Single rules are tried on small
 * tables built by hand, where the expected result can be worked out card by card; whole games from
 * NewGame are checked with Fault, which needs the full 104 cards. A completed run passes through
 * two stages: Drop or DealRow reports it and leaves it on its column, and RemoveCompletedRuns or
 * the next DealRow takes it off. Several tests look at the state between the two, since undo still
 * works there and the win has not yet been declared.
 */
#include "games/spider/table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "games/seeded.h"

namespace spider {
namespace {

using tarvik::testing::Seeded;

// Every card once; each removed run is exactly King to Ace of one suit; face-down cards only under
// face-up ones and never on top; stock piles of ten; no completed run left on a column once the runs
// waiting have been removed.
std::string Fault(const Game& game, bool runsWaiting = false) {
    // The total catches a doubled card and the set a lost one; with 1 and 104 as the ends, 104
    // different numbers must be exactly 1 to 104. The size tests come first in the condition, so
    // an empty set is never dereferenced.
    std::set<int> seen;
    size_t total = 0;
    auto count = [&](const std::vector<SpiderCard>& cards) {
        for (const SpiderCard& card : cards) seen.insert(card.cardIndex);
        total += cards.size();
    };
    for (const auto& column : game.table.columns) count(column);
    for (const auto& pile : game.table.stock) count(pile);
    for (const auto& run : game.table.removed) count(run);
    if (total != 104 || seen.size() != 104 || *seen.begin() != 1 || *seen.rbegin() != 104)
        return "a card lost or doubled";
    for (const auto& run : game.table.removed) {
        if (run.size() != 13) return "a removed run of " + std::to_string(run.size()) + " cards";
        // Position 0 must be the King (12), position 11 a two (12 - 11 = 1), and position 12 the
        // Ace, whose nominal 13 breaks the countdown.
        for (size_t i = 0; i < run.size(); ++i)
            if (run[i].suit != run[0].suit ||
                run[i].nominal != (i == 12 ? kAce : kKing - static_cast<int>(i)))
                return "a removed run out of order";
    }
    for (const auto& pile : game.table.stock) {
        if (pile.size() != 10) return "a stock pile of " + std::to_string(pile.size());
        for (const SpiderCard& card : pile)
            if (card.isShowed) return "a face-up card in the stock";
    }
    for (const auto& column : game.table.columns) {
        if (column.empty()) continue;
        // This must come before the search below: a face-up last card is what guarantees that the
        // search stops inside the column.
        if (!column.back().isShowed) return "a column topped by a face-down card";
        size_t first = 0;
        while (!column[first].isShowed) ++first;
        for (size_t i = first; i < column.size(); ++i)
            if (!column[i].isShowed) return "a face-down card over a face-up one";
        // Only the last thirteen cards can form a completed run. In a column of 14 the King would
        // have to be at index 1, and each later card must be of the same suit and one step lower,
        // with the Ace after the two.
        if (column.size() >= 13 && !runsWaiting) {
            bool complete = column[column.size() - 13].nominal == kKing;
            for (size_t i = column.size() - 12; complete && i < column.size(); ++i)
                complete =
                    column[i].suit == column[i - 1].suit &&
                    column[i].nominal == (column[i - 1].nominal == 1 ? kAce : column[i - 1].nominal - 1);
            if (complete) return "a completed run left in a column";
        }
    }
    return "";
}

// Hand-made tables give a card a creation number from its nominal and suit.
SpiderCard Card(int nominal, int suit, bool up = true) {
    // The Ace of suit 4 gets 13 * 10 + 4 = 134. Two cards of equal nominal and suit share a number
    // and numbers can pass 104, so tables made this way cannot go through Fault.
    return {nominal, suit, nominal * 10 + suit, up};
}

// Columns that are not listed stay empty, which tests use as empty targets. The default difficulty
// is one that allows undo; keys must be valid column numbers.
Game WithColumns(std::map<int, std::vector<SpiderCard>> columns, int difficulty = 2) {
    Game game;
    game.difficulty = difficulty;
    for (auto& [c, cards] : columns) game.table.columns[c] = cards;
    return game;
}

// Nominals from `from` down to `to` in one suit, face up (a two is followed by the Ace).
std::vector<SpiderCard> SuitRun(int suit, int from, int to) {
    std::vector<SpiderCard> cards;
    // SuitRun(1, kKing, 1) gives twelve cards, King to two, and SuitRun(1, kKing, kAce) the full
    // thirteen. The loop ends only on meeting `to`, so both ends must lie within 1 to 13.
    for (int n = from;; n = n == 1 ? kAce : n - 1) {
        cards.push_back(Card(n, suit));
        if (n == to) break;
    }
    return cards;
}

// Difficulties 1 and 2 have the same deck and differ only in undo; 7, above the range, behaves
// like 4.
TEST(Spider, DifficultySetsTheSuitsAndUndo) {
    struct Case {
        int difficulty;
        std::map<int, int> perSuit;
        bool undo;
    };
    const std::vector<Case> cases = {
        {1, {{1, 26}, {2, 26}, {3, 26}, {4, 26}}, false},
        {2, {{1, 26}, {2, 26}, {3, 26}, {4, 26}}, true},
        {3, {{1, 52}, {2, 52}}, true},
        {4, {{1, 104}}, true},
        {7, {{1, 104}}, true},
    };
    for (const Case& c : cases) {
        const std::vector<SpiderCard> deck = GenerateDeck(c.difficulty);
        std::map<int, int> perSuit;
        std::map<std::pair<int, int>, int> perCard;
        for (const SpiderCard& card : deck) {
            ++perSuit[card.suit];
            ++perCard[{card.suit, card.nominal}];
            EXPECT_FALSE(card.isShowed);
        }
        EXPECT_EQ(perSuit, c.perSuit) << c.difficulty;
        // Eight copies of each nominal are shared among the suits in use: 8 / 4 = 2 with four
        // suits, 4 with two, 8 with one.
        for (auto [card, n] : perCard) EXPECT_EQ(n, 8 / static_cast<int>(c.perSuit.size()));
        EXPECT_EQ(deck.front().cardIndex, 1);
        EXPECT_EQ(deck.back().cardIndex, 104);
        EXPECT_EQ(UndoAllowed(c.difficulty), c.undo);
    }
    // Pictures count from 0 with thirteen to a suit, so the last of suit 4 is 4 * 13 - 1 = 51.
    // Within a suit they do not follow the nominals: the King (12) comes before the Queen (11).
    EXPECT_EQ(FacePicture({kAce, 2, 1, true}), 22);
    EXPECT_EQ(FacePicture({kKing, 1, 1, true}), 11);
    EXPECT_EQ(FacePicture({11, 4, 1, true}), 51);  // the Queen is the last face of its suit
}

TEST(Spider, DealLeavesFiftyFourCardsAndFiveStockPiles) {
    RandomRange random = Seeded{1};
    const Game game = NewGame(2, random);
    // 4 * 6 + 6 * 5 = 54 cards on the table, which leaves 50 for five piles of ten.
    const std::vector<size_t> sizes = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
    for (int c = 0; c < kColumns; ++c) {
        const auto& column = game.table.columns[c];
        ASSERT_EQ(column.size(), sizes[c]);
        for (size_t i = 0; i < column.size(); ++i) EXPECT_EQ(column[i].isShowed, i + 1 == column.size());
    }
    EXPECT_EQ(game.table.stock.size(), 5u);
    EXPECT_EQ(Fault(game), "");
}

// Columns 6 and 9 are left empty and 10 is past the last column. In column 5 the cards descend 8,
// 7, 6, but the first is of another suit, so only the 7 and 6 can move together and the 8 is
// dimmed.
TEST(Spider, DropRules) {
    // Nominals: 1 is a two, 12 a King, 13 an Ace.
    const Game game = WithColumns({{0, {Card(kKing, 1)}},
                                   {1, {Card(1, 2)}},
                                   {2, {Card(kAce, 3)}},
                                   {3, {Card(6, 4)}},
                                   {4, {Card(4, 3)}},
                                   {5, {Card(8, 4), Card(7, 2), Card(6, 2)}},  // a 9 of spades under hearts
                                   {7, {Card(7, 1)}},
                                   {8, {Card(8, 1)}}});
    struct Case {
        const char* name;
        int column, depth, target;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"a King on an empty column", 0, 0, 6, true},
        {"a King on a card", 0, 0, 3, false},
        {"an Ace on a two of another suit", 2, 0, 1, true},
        {"anything on an Ace", 4, 0, 2, false},
        {"any card on an empty column", 4, 0, 6, true},
        {"a run on a card one higher of another suit", 5, 1, 8, true},
        {"a card on a card one higher", 5, 2, 7, true},
        {"a dimmed card", 5, 0, 6, false},
        {"two lower", 4, 0, 3, false},
        {"onto its own column", 5, 2, 5, false},
        {"from beyond the column", 5, 3, 6, false},
        {"to no column", 4, 0, 10, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own copy, so an accepted drop does not change the table for the next
        // one. CanDrop and Drop have to agree, and a refused drop must leave both the table and
        // the count of moves as they were.
        Game copy = game;
        EXPECT_EQ(CanDrop(copy, c.column, c.depth, c.target), c.accepted) << c.name;
        const DropReport report = Drop(copy, c.column, c.depth, c.target);
        EXPECT_EQ(report.accepted, c.accepted) << c.name;
        EXPECT_EQ(copy.movesCount, c.accepted ? 1 : 0) << c.name;
        if (!c.accepted) EXPECT_EQ(copy.table, game.table) << c.name;
    }
    EXPECT_FALSE(IsDraggable(game, 5, 0));
    EXPECT_TRUE(IsDimmed(game, 5, 0));
    EXPECT_TRUE(IsDraggable(game, 5, 1));
    EXPECT_FALSE(IsDimmed(game, 5, 2));
}

// The 2 goes onto the 3 and uncovers a face-down card, which undo has to turn down again.
TEST(Spider, UndoTurnsDownOnlyTheCardTheDropUncovered) {
    Game game = WithColumns({{0, {Card(4, 1, false), Card(2, 1)}}, {1, {Card(8, 2), Card(3, 2)}}});
    const Table before = game.table;
    const DropReport drop = Drop(game, 0, 1, 1);
    ASSERT_TRUE(drop.accepted && drop.opened);
    EXPECT_TRUE(game.table.columns[0].back().isShowed);
    const UndoReport undo = Undo(game);
    EXPECT_TRUE(undo.done && undo.covered);
    EXPECT_EQ(game.table, before);
    EXPECT_EQ(game.movesCount, 1);  // undo leaves the count of drops alone
    // The only drop has been taken back, so nothing is left to undo.
    EXPECT_FALSE(Undo(game).done);

    // Here the card underneath was face up before the drop, so undo must leave it so.
    Game open = WithColumns({{0, {Card(7, 1), Card(2, 1)}}, {1, {Card(3, 2)}}});
    const Table openBefore = open.table;
    ASSERT_TRUE(Drop(open, 0, 1, 1).accepted);
    EXPECT_FALSE(Undo(open).covered);
    EXPECT_EQ(open.table, openBefore);

    // At difficulty 1 the drop itself is accepted, yet it cannot be taken back.
    Game hard = WithColumns({{0, {Card(2, 1)}}, {1, {Card(3, 2)}}}, 1);
    ASSERT_TRUE(Drop(hard, 0, 0, 1).accepted);
    EXPECT_FALSE(CanUndo(hard));
    EXPECT_FALSE(Undo(hard).done);
}

TEST(Spider, RowDealNeedsEveryColumnAndUndoesIntoANewPile) {
    RandomRange random = Seeded{4};
    Game game = NewGame(4, random);
    const std::vector<SpiderCard> pile = game.table.stock.back();
    ASSERT_TRUE(DealRow(game).dealt);
    EXPECT_EQ(game.movesCount, 0);
    EXPECT_EQ(game.table.stock.size(), 4u);
    for (int c = 0; c < kColumns; ++c) {
        // The pile is dealt from its end: column 0 gets pile[9] and column 9 gets pile[0].
        EXPECT_EQ(game.table.columns[c].back().cardIndex, pile[9 - c].cardIndex);
        EXPECT_TRUE(game.table.columns[c].back().isShowed);
    }
    ASSERT_TRUE(Undo(game).rowDeal);
    EXPECT_EQ(Fault(game), "");
    // Undo gathers the row from column 0 onwards, so the old pile[9] is now first and is dealt
    // last, to column 9. Column c therefore gets the old pile[c].
    ASSERT_TRUE(DealRow(game).dealt);  // dealt again, the cards come out reversed
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(game.table.columns[c].back().cardIndex, pile[c].cardIndex);

    // One empty column is enough to refuse the deal, even with stock left.
    Game gap = game;
    gap.table.columns[3].clear();
    EXPECT_FALSE(CanDealRow(gap));
    EXPECT_FALSE(DealRow(gap).dealt);
}

TEST(Spider, CompletedRunWaitsAndIsRemovedOnceAsItsThirteenCards) {
    // By a drop: the Ace onto King..two completes a run, which stays in play until it is removed: the
    // drop can still be undone, and then nothing is removed.
    std::vector<SpiderCard> column = {Card(5, 2, false)};
    // One face-down card and the twelve from King to two make 13; the Ace dropped below makes 14,
    // and the column keeps that size while the run waits.
    for (const SpiderCard& card : SuitRun(4, kKing, 1)) column.push_back(card);
    Game game = WithColumns({{0, column}, {1, {Card(kAce, 4)}}, {2, {Card(7, 1)}}});
    EXPECT_FALSE(Drop(game, 2, 0, 1).accepted);  // nothing on an Ace
    const Game before = game;
    DropReport drop = Drop(game, 1, 0, 0);
    ASSERT_TRUE(drop.accepted && drop.completed);
    EXPECT_TRUE(HasCompletedRun(game));
    EXPECT_EQ(game.table.columns[0].size(), 14u);
    ASSERT_TRUE(Undo(game).done);
    EXPECT_EQ(game.table, before.table);
    EXPECT_TRUE(RemoveCompletedRuns(game).removed.empty());

    // Removed: the face-down card under the King turns up, and undo stops there.
    drop = Drop(game, 1, 0, 0);
    ASSERT_TRUE(drop.completed);
    // Removal takes 13 of the 14 cards and is final: it leaves nothing to undo, and a second call
    // finds nothing to remove.
    const RemovalReport removal = RemoveCompletedRuns(game);
    ASSERT_EQ(removal.removed.size(), 1u);
    EXPECT_EQ(removal.removed[0].column, 0);
    EXPECT_EQ(removal.removed[0].cards.size(), 13u);
    EXPECT_FALSE(removal.won);
    ASSERT_EQ(game.table.removed.size(), 1u);
    ASSERT_EQ(game.table.columns[0].size(), 1u);
    EXPECT_TRUE(game.table.columns[0][0].isShowed);
    EXPECT_FALSE(CanUndo(game));
    EXPECT_TRUE(RemoveCompletedRuns(game).removed.empty());

    // By a row deal: the Ace dealt to column 4 completes its run; a deal while it waits removes it first,
    // so the deal lands on the card under it and no dealt card leaves with the run.
    Game dealt;
    dealt.difficulty = 4;
    for (int c = 0; c < kColumns; ++c) dealt.table.columns[c] = {Card(5, 1)};
    for (const SpiderCard& card : SuitRun(1, kKing, 1)) dealt.table.columns[4].push_back(card);
    for (int p = 0; p < 2; ++p) {
        std::vector<SpiderCard> pile;
        // The pile pushed last is dealt first, and column 4 takes index 9 - 4 = 5, so the Ace sits
        // there in pile 1. All other cards are of nominal 9 and fit nothing on the table.
        for (int i = 0; i < 10; ++i) pile.push_back(Card(p == 1 && i == 9 - 4 ? kAce : 9, 1, false));
        dealt.table.stock.push_back(pile);
    }
    const RowDealReport first = DealRow(dealt);
    ASSERT_TRUE(first.dealt && first.completed);
    EXPECT_TRUE(first.removed.empty());
    const RowDealReport second = DealRow(dealt);
    ASSERT_TRUE(second.dealt);
    ASSERT_EQ(second.removed.size(), 1u);
    EXPECT_EQ(second.removed[0].cards.size(), 13u);
    EXPECT_EQ(second.removed[0].cards.back().nominal, kAce);
    EXPECT_FALSE(second.completed);
    // Column 4 held one card, twelve of the run and the Ace; without those 13 one card is left,
    // and the second deal makes it two. The other columns have their first card and two dealt
    // ones.
    EXPECT_EQ(dealt.table.columns[4].size(), 2u);
    for (int c = 0; c < kColumns; ++c)
        if (c != 4) EXPECT_EQ(dealt.table.columns[c].size(), 3u);
    EXPECT_EQ(dealt.table.removed.size(), 1u);
}

TEST(Spider, TheEighthRunWinsOnce) {
    Game game =
        WithColumns({{0, SuitRun(1, kKing, 1)}, {1, {Card(kAce, 1)}}, {2, {Card(3, 2)}}, {3, {Card(2, 3)}}});
    // Seven runs are already off the table, so the one completed by the Ace is the eighth.
    for (int i = 0; i < 7; ++i) game.table.removed.push_back(SuitRun(1, kKing, kAce));
    const DropReport drop = Drop(game, 1, 0, 0);
    EXPECT_TRUE(drop.accepted && drop.completed);
    // Completing the run does not win yet; the win comes with its removal, and only that one call
    // reports it.
    EXPECT_FALSE(game.won);
    EXPECT_TRUE(RemoveCompletedRuns(game).won);
    EXPECT_TRUE(game.won);
    EXPECT_FALSE(RemoveCompletedRuns(game).won);
    // A 2 onto a 3 would be legal in a game still running, so it is the win that refuses it.
    EXPECT_FALSE(Drop(game, 3, 0, 2).accepted);
    EXPECT_FALSE(DealRow(game).dealt);
    EXPECT_FALSE(Undo(game).done);
}

// Random drops (legal and not), row deals and undos over many deals.
TEST(Spider, RandomPlayKeepsEveryCard) {
    int removed = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The deal and the player draw from separate generators, so each game can be repeated from
        // its seed alone, which the failure message gives. The seed also turns through the four
        // difficulties: seed 1 plays at 2, seed 4 at 1.
        RandomRange random = Seeded{seed};
        Seeded player{seed * 65537};
        Game game = NewGame(1 + static_cast<int>(seed % 4), random);
        for (int step = 0; step < 400 && !game.won; ++step) {
            // Of 20 values, 0 deals a row, 1 and 2 undo, 3 to 7 try any drop at all, and 8 to 19
            // look for a legal one.
            const int action = player(0, 20);
            const int moves = game.movesCount;
            const Table before = game.table;
            if (action == 0) {
                const bool could = CanDealRow(game);
                const RowDealReport report = DealRow(game);
                ASSERT_EQ(report.dealt, could);
                removed += static_cast<int>(report.removed.size());
                // A deal first clears the runs that were waiting, so a run on the table afterwards
                // must be one that this deal completed and reported.
                if (report.dealt) EXPECT_FALSE(HasCompletedRun(game) && !report.completed);
            } else if (action <= 2) {
                const bool could = CanUndo(game);
                ASSERT_EQ(Undo(game).done, could);
            } else {
                // Depths run to 11 whatever the column's length, so drops from beyond a column's
                // end are tried too.
                int column = player(0, kColumns), depth = player(0, 12), target = player(0, kColumns);
                if (action >= 8) {  // a legal drop when there is one, so that games go deep
                    std::vector<std::array<int, 3>> legal;
                    for (int c = 0; c < kColumns; ++c)
                        for (int d = 0; d < static_cast<int>(game.table.columns[c].size()); ++d)
                            for (int t = 0; t < kColumns; ++t)
                                if (CanDrop(game, c, d, t)) legal.push_back({c, d, t});
                    if (!legal.empty()) {
                        const auto pick =
                            legal[static_cast<size_t>(player(0, static_cast<int>(legal.size())))];
                        column = pick[0], depth = pick[1], target = pick[2];
                    }
                }
                const bool legal = CanDrop(game, column, depth, target);
                const DropReport report = Drop(game, column, depth, target);
                ASSERT_EQ(report.accepted, legal);
                EXPECT_EQ(game.movesCount, moves + (legal ? 1 : 0));
                if (!legal) EXPECT_EQ(game.table, before);
                // About one in three undoable drops is taken back at once, before any run is
                // removed, and must restore the table exactly, even if the drop turned a card up
                // or completed a run.
                if (legal && CanUndo(game) && player(0, 3) == 0) {
                    ASSERT_TRUE(Undo(game).done);
                    EXPECT_EQ(game.table, before);
                }
            }
            // A run may be waiting at this point, so the check for one left in a column is off; it
            // is on again right after a removal.
            ASSERT_EQ(Fault(game, true), "") << "seed " << seed << " step " << step;
            // Now and then the moment passes and the runs waiting are removed.
            if (player(0, 2) == 0) {
                removed += static_cast<int>(RemoveCompletedRuns(game).removed.size());
                ASSERT_EQ(Fault(game), "") << "seed " << seed << " step " << step;
            }
        }
    }
    // Without at least one removed run in the 40 games, the checks on runs would have passed
    // without testing anything.
    EXPECT_GT(removed, 0);
}

}  // namespace
}  // namespace spider
