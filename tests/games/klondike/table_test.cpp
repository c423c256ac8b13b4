/*
 * Checks the Klondike rules in table.h without any scene: a Game is built, rule functions act on
 * it, and its piles, counters and reports are compared with what the rules demand. Games come
 * either from NewGame with a seeded generator or from Dealt, which places chosen cards and sends
 * the rest of the deck to the stock. Fault walks a whole table and returns an empty string when it
 * is consistent; it expects 52 cards, so tests that cut the stock down by hand do not call it. The
 * last test mixes random taps, moves and undos and asks Fault after each step.
 */
#include "games/klondike/table.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "games/seeded.h"

namespace klondike {
namespace {

using tarvik::testing::Seeded;

// The rank is a plain number, 1 for the Ace to 13 for the King, cast without a range check.
Card Up(Suits suit, int rank) {
    return {suit, static_cast<Ranks>(rank), true};
}
Card Down(Suits suit, int rank) {
    return {suit, static_cast<Ranks>(rank), false};
}
Place Column(int i) {
    return {PlaceType::Column, i};
}
Place Collection(int i) {
    return {PlaceType::Collection, i};
}
// As the source of a pick this stands for the waste: its top card is taken, even with depth 0 and
// several cards lying there. As a target it is refused.
constexpr Place kDeck{PlaceType::Deck, 0};

// Every card once; stock face down, waste and foundations face up, foundations built from the Ace by
// suit, columns face down only under face-up cards, and at difficulty 1..3 the face-up cards of a column
// fall by one in alternating colours. Names the first fault found.
std::string Fault(const Game& game) {
    // Suit and rank identify a card here; which way it faces is left out, so the same card lying
    // once face up and once face down counts as doubled.
    std::set<std::pair<int, int>> seen;
    size_t total = 0;
    auto count = [&](const std::vector<Card>& pile) {
        for (const Card& card : pile) seen.insert({static_cast<int>(card.suit), static_cast<int>(card.rank)});
        total += pile.size();
    };
    const Table& t = game.table;
    count(t.stock);
    count(t.waste);
    for (const auto& pile : t.collections) count(pile);
    for (const auto& pile : t.columns) count(pile);
    // Both numbers are needed. With one card lost and another doubled the total is still 52 but
    // only 51 distinct cards are seen; with one extra copy there are 52 distinct cards but a total
    // of 53.
    if (seen.size() != 52 || total != 52) return "a card lost or doubled";
    for (const Card& card : t.stock)
        if (card.faceUp) return "a face-up card in the stock";
    for (const Card& card : t.waste)
        if (!card.faceUp) return "a face-down card in the waste";
    // Index i must hold rank i + 1, so the Ace is at 0 and the King at 12. The suit is compared
    // with the pile's own first card and not with the pile's number, because an Ace may start
    // whichever foundation is empty.
    for (const auto& pile : t.collections)
        for (size_t i = 0; i < pile.size(); ++i)
            if (!pile[i].faceUp || static_cast<int>(pile[i].rank) != static_cast<int>(i) + 1 ||
                pile[i].suit != pile[0].suit)
                return "a foundation out of order";
    for (const auto& pile : t.columns) {
        if (pile.empty()) continue;
        // This test must come before the search below: a face-up last card is what stops that loop
        // inside the pile.
        if (!pile.back().faceUp) return "a column topped by a face-down card";
        size_t first = 0;
        while (!pile[first].faceUp) ++first;
        // Starts one past the first face-up card, since each card is compared with the one under
        // it. A black 6 on a red 7 passes; a red 6 on a red 7, or a black 5 on it, is a fault.
        for (size_t i = first + 1; i < pile.size(); ++i) {
            if (!pile[i].faceUp) return "a face-down card over a face-up one";
            // Difficulty 4 deals its columns face up in shuffled order, so neighbouring face-up
            // cards need not form a run there.
            if (game.difficulty <= 3 &&
                (ColorOf(pile[i].suit) == ColorOf(pile[i - 1].suit) ||
                 static_cast<int>(pile[i].rank) != static_cast<int>(pile[i - 1].rank) - 1))
                return "a face-up run out of sequence";
        }
    }
    return "";
}

// A card's index is (suit - 1) * 13 + rank - 1, with the suits in the order Bub, Cherv, Tref, Pik:
// index 13 is the Ace of Cherv, 51 the King of Pik. Sprite names join the suit's number to the
// rank, with letters for the Ace and the court cards.
TEST(Klondike, DeckIsMadeSuitBySuitAndNamesItsFaces) {
    const std::vector<Card> deck = CreateDeck();
    ASSERT_EQ(deck.size(), 52u);
    EXPECT_EQ(deck[0], Down(Suits::Bub, 1));
    EXPECT_EQ(deck[12], Down(Suits::Bub, 13));
    EXPECT_EQ(deck[13], Down(Suits::Cherv, 1));
    EXPECT_EQ(deck[51], Down(Suits::Pik, 13));
    EXPECT_EQ(FaceSpriteName(Up(Suits::Bub, 1)), "1-a.png");
    EXPECT_EQ(FaceSpriteName(Up(Suits::Tref, 10)), "3-10.png");
    EXPECT_EQ(FaceSpriteName(Up(Suits::Pik, 13)), "4-k.png");
    EXPECT_EQ(FaceSpriteName(Up(Suits::Cherv, 11)), "2-j.png");
}

// The columns take 1 + 2 + ... + 7 = 28 cards, which leaves 24 in the stock at each difficulty.
// Difficulty 0 is expected to play by the same rules as 1.
TEST(Klondike, DifficultySetsDrawsPassesAndTheDeal) {
    struct Case {
        int difficulty, perDraw, passes;
        bool allUp;
    };
    for (const Case& c : std::vector<Case>{{0, 3, 1, false},
                                           {1, 3, 1, false},
                                           {2, 3, 1000000, false},
                                           {3, 1, 1000000, false},
                                           {4, 1, 1000000, true},
                                           {5, 1, 1000000, false}}) {
        // A different seed for each row, so the rows do not share one shuffle.
        RandomRange random = Seeded{static_cast<std::uint64_t>(c.difficulty) + 1};
        const Game game = NewGame(c.difficulty, random);
        EXPECT_EQ(game.rules.numOpenCardAtTime, c.perDraw);
        EXPECT_EQ(game.rules.numOpenCardsCycles, c.passes);
        EXPECT_EQ(game.table.stock.size(), 24u);
        for (int i = 0; i < kColumns; ++i) {
            const auto& column = game.table.columns[i];
            ASSERT_EQ(column.size(), static_cast<size_t>(i + 1));
            // Unless the difficulty deals everything face up, only the last card of a column shows
            // its face.
            for (size_t j = 0; j < column.size(); ++j)
                EXPECT_EQ(column[j].faceUp, c.allUp || j + 1 == column.size());
        }
        EXPECT_EQ(Fault(game), "");
    }
}

// The upper bound of a RandomRange is exclusive, as its uses for indexing below show. Asking for
// (0, 51) on 52 cards therefore yields 0 to 50, and index 51 is not drawn. This test pins those
// exact bounds, so widening them changes the shuffle and fails here.
TEST(Klondike, RandomDrawsNeverAimAtTheLastPlace) {
    std::vector<std::pair<int, int>> asked;
    // Notes the bounds of each request and answers with the lowest value, which lies in range for
    // the callers here.
    RandomRange recorder = [&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return lo;
    };
    std::vector<Card> deck = CreateDeck();
    Shuffle(deck, 3, recorder);
    // One request per card and pass: 3 * 52 = 156.
    EXPECT_EQ(asked.size(), 3u * 52u);
    for (auto [lo, hi] : asked) EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 51));
    asked.clear();
    // With a single card the range would be (0, 0), which holds no value, so index 0 must come
    // back without a request.
    EXPECT_EQ(RandomStockIndex(1, recorder), 0);
    EXPECT_TRUE(asked.empty());
    RandomStockIndex(24, recorder);
    EXPECT_EQ(asked.back(), std::make_pair(0, 23));
}

// A table with every card placed by hand: the rest of the deck goes to the stock.
Game Dealt(int difficulty, std::array<std::vector<Card>, kColumns> columns,
           std::array<std::vector<Card>, kCollections> collections = {}, std::vector<Card> waste = {}) {
    Game game;
    game.difficulty = difficulty;
    game.rules = RulesFor(difficulty);
    // The piles are taken by value and moved in, so a caller can pass the same array again for
    // another game.
    game.table.columns = std::move(columns);
    game.table.collections = std::move(collections);
    game.table.waste = std::move(waste);
    std::set<std::pair<int, int>> used;
    auto mark = [&](const std::vector<Card>& pile) {
        for (const Card& c : pile) used.insert({static_cast<int>(c.suit), static_cast<int>(c.rank)});
    };
    for (const auto& p : game.table.columns) mark(p);
    for (const auto& p : game.table.collections) mark(p);
    mark(game.table.waste);
    // The rest keeps the deck's order and lies face down. The end of the vector is the top of the
    // stock, so the highest leftover card of the last suit is drawn first.
    for (const Card& card : CreateDeck())
        if (!used.count({static_cast<int>(card.suit), static_cast<int>(card.rank)}))
            game.table.stock.push_back(card);
    return game;
}

TEST(Klondike, StockDrawsRecyclesAndLocks) {
    Game game = Dealt(2, {});
    // Leaves the Ace and the Two of Bub, fewer than the three that one draw takes at difficulty 2.
    // The Two lies at the end and is drawn first, so the waste becomes King, Two, Ace.
    game.table.stock.erase(game.table.stock.begin() + 2, game.table.stock.end());
    game.table.waste = {Up(Suits::Pik, 13)};
    // Draw 3 with 2 left moves 2; the fan shows the last 3.
    EXPECT_EQ(TapStock(game), StockTap::Drew);
    EXPECT_TRUE(game.table.stock.empty());
    EXPECT_EQ(game.table.waste.size(), 3u);
    EXPECT_EQ(VisibleWasteCards(game), 3);

    const std::vector<Card> waste = game.table.waste;
    // One tap on the empty stock both turns the waste back and draws. The waste King, Two, Ace is
    // reversed to Ace, Two, King, and drawing from the end gives King, Two, Ace once more.
    EXPECT_EQ(TapStock(game), StockTap::Recycled);
    EXPECT_EQ(game.cyclesCounter, 1);
    // The card drawn first in the last pass is drawn first again.
    ASSERT_EQ(game.table.waste.size(), 3u);
    EXPECT_EQ(game.table.waste, waste);

    // Difficulty 1 allows one pass, so with the stock used up the tap is refused and the 52 cards
    // stay in the waste.
    Game locked = Dealt(1, {});
    locked.table.waste = locked.table.stock;
    for (Card& c : locked.table.waste) c.faceUp = true;
    locked.table.stock.clear();
    EXPECT_EQ(TapStock(locked), StockTap::Locked);
    EXPECT_EQ(locked.table.waste.size(), 52u);

    // With neither stock nor waste there is nothing to turn back, which is reported apart from
    // Locked.
    Game empty = Dealt(3, {});
    empty.table.stock.clear();
    EXPECT_EQ(TapStock(empty), StockTap::Nothing);
}

// Difficulty 4 lets this layout hold the King and Queen of clubs face up together, two blacks in a
// row, without Fault objecting. It also leaves face-down cards in place, so both reasons for
// refusing a pick can be tried on one table.
TEST(Klondike, MovesFollowTheRules) {
    // Column 0: a King; 1: 8 down, 7 of hearts up, 6 of clubs up; 2: a face-down 9 under 8 of diamonds
    // and 7 of spades; 3: 5 of hearts; 4: King and Queen of clubs (broken);
    // 5: empty; 6: 8 of clubs.
    const Game game = Dealt(4,
                            {{{Up(Suits::Pik, 13)},
                              {Down(Suits::Pik, 8), Up(Suits::Cherv, 7), Up(Suits::Tref, 6)},
                              {Down(Suits::Pik, 9), Up(Suits::Bub, 8), Up(Suits::Pik, 7)},
                              {Up(Suits::Cherv, 5)},
                              {Up(Suits::Tref, 13), Up(Suits::Tref, 12)},
                              {},
                              {Up(Suits::Tref, 8)}}},
                            {{{Up(Suits::Bub, 1)}, {}, {}, {}}}, {Up(Suits::Bub, 2)});
    struct Case {
        const char* name;
        Pick pick;
        Place target;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"king to an empty column", {Column(0), 0}, Column(5), true},
        {"king to a column that holds cards", {Column(0), 0}, Column(3), false},
        {"a run to an empty column", {Column(1), 1}, Column(5), false},
        {"a run on a card one higher of the other colour", {Column(1), 1}, Column(6), true},
        {"a face-down card under a proper run", {Column(2), 0}, Column(5), false},
        {"a broken run", {Column(4), 0}, Column(5), false},
        {"a card on one higher of the same colour", {Column(1), 2}, Column(2), false},
        {"a card on two higher of the other colour", {Column(3), 0}, Column(2), false},
        {"onto its own pile", {Column(3), 0}, Column(3), false},
        {"waste two on the ace of its suit", {kDeck, 0}, Collection(0), true},
        {"waste two on an empty foundation", {kDeck, 0}, Collection(1), false},
        {"foundation ace to another empty foundation", {Collection(0), 0}, Collection(2), true},
        {"a card with cards on it to a foundation", {Column(2), 1}, Collection(1), false},
        {"a five to an empty foundation", {Column(3), 0}, Collection(1), false},
        {"to the desk", {Column(3), 0}, {PlaceType::Desk, 0}, false},
        {"to the deck", {Column(3), 0}, kDeck, false},
        {"from an empty column", {Column(5), 0}, Column(6), false},
    };
    for (const Case& c : cases) {
        // Each case plays on its own copy, so an accepted move cannot alter the position that the
        // next case starts from.
        Game copy = game;
        EXPECT_EQ(CanMove(copy, c.pick, c.target), c.accepted) << c.name;
        // Move must agree with CanMove. A refusal has to leave the table, the move counter and the
        // history as they were; an accepted move adds one to the counter and one entry to the
        // history.
        const MoveReport report = Move(copy, c.pick, c.target);
        EXPECT_EQ(report.accepted, c.accepted) << c.name;
        EXPECT_EQ(copy.moveCounter, c.accepted ? 1 : 0) << c.name;
        EXPECT_EQ(copy.history.size(), c.accepted ? 1u : 0u) << c.name;
        if (!c.accepted) EXPECT_EQ(copy.table, game.table) << c.name;
        EXPECT_EQ(Fault(copy), "") << c.name;
    }
    EXPECT_FALSE(CanPickUp(game, {Column(1), 0}));  // face down, whatever lies on it
    EXPECT_TRUE(CanPickUp(game, {Column(1), 1}));
}

// Foundations are tried from index 0. The Ace of hearts passes over foundation 0, which holds a
// club, and goes to the empty 1; the Two of clubs fits on 0. A card with others on it, or one
// already on a foundation, has no target.
TEST(Klondike, DoubleTapSendsACardToTheFirstFoundationThatTakesIt) {
    Game game = Dealt(3, {{{Up(Suits::Cherv, 1)}, {Up(Suits::Pik, 9), Up(Suits::Cherv, 8)}}},
                      {{{Up(Suits::Tref, 1)}, {}, {}, {}}}, {Up(Suits::Tref, 2)});
    // DoubleTapTarget only answers where the card would go; the table changes first with the
    // DoubleTap call below.
    EXPECT_EQ(DoubleTapTarget(game, {Column(0), 0}), Collection(1));
    EXPECT_EQ(DoubleTapTarget(game, {kDeck, 0}), Collection(0));
    EXPECT_EQ(DoubleTapTarget(game, {Column(1), 0}), std::nullopt);  // cards on it
    EXPECT_EQ(DoubleTapTarget(game, {Collection(0), 0}), std::nullopt);
    EXPECT_EQ(DoubleTapTarget(game, {Column(1), 1}), std::nullopt);  // no foundation takes an 8
    EXPECT_TRUE(DoubleTap(game, {Column(0), 0}).accepted);
    EXPECT_EQ(game.table.collections[1].size(), 1u);
    EXPECT_EQ(game.moveCounter, 1);
}

TEST(Klondike, UndoPutsAWasteCardBackWhereItWasDrawn) {
    Game game = Dealt(3, {{{Up(Suits::Pik, 13)}}});
    game.table.stock = {Down(Suits::Bub, 3), Down(Suits::Bub, 4), Down(Suits::Cherv, 12), Down(Suits::Bub, 6),
                        Down(Suits::Bub, 7)};
    const std::vector<Card> stock = game.table.stock;
    // Three single draws put 7, 6 and Queen in the waste, with the Queen on top and ready to be
    // moved.
    for (int i = 0; i < 3; ++i) TapStock(game);
    ASSERT_TRUE(Move(game, {kDeck, 0}, Column(0)).accepted);  // the red Queen onto the King
    TapStock(game);
    Game later = game;  // one draw after the move: the card returns between the draws before and after
    ASSERT_TRUE(Undo(later).done);
    EXPECT_EQ(later.table.waste, (std::vector<Card>{Up(Suits::Bub, 7), Up(Suits::Bub, 6),
                                                    Up(Suits::Cherv, 12), Up(Suits::Bub, 4)}));
    // An undo raises the counter instead of lowering it: one for the move and one for its undo.
    EXPECT_EQ(later.moveCounter, 2);

    TapStock(game);  // the stock is empty now; the next tap turns the waste back and draws
    // Before this tap the waste is 7, 6, 4, 3. It is turned back and the 7 drawn again, leaving 3,
    // 4, 6 in the stock. The Queen's old place, after the 6 and before the 4, now lies in the
    // stock, so the undo must put her there face down instead of on the waste.
    ASSERT_EQ(TapStock(game), StockTap::Recycled);
    ASSERT_TRUE(Undo(game).done);
    EXPECT_EQ(game.table.stock, (std::vector<Card>{stock[0], stock[1], stock[2], stock[3]}));
    EXPECT_FALSE(game.table.stock[2].faceUp);
}

TEST(Klondike, UndoTurnsBackExactlyTheCardTheMoveUncovered) {
    // The 7 of hearts is a proper build on the face-down 8 of spades under it: the 8 was hidden before
    // the move and must be hidden again after its undo.
    Game game = Dealt(3, {{{Down(Suits::Pik, 8), Up(Suits::Cherv, 7)}, {Up(Suits::Tref, 8)}}});
    const Table before = game.table;
    const MoveReport move = Move(game, {Column(0), 1}, Column(1));
    // The move reports that it turned the 8 face up. Undo needs that fact, because the finished
    // table alone does not tell a card just turned from one that was open before.
    ASSERT_TRUE(move.accepted && move.uncovered);
    EXPECT_TRUE(game.table.columns[0].back().faceUp);
    const UndoReport undo = Undo(game);
    EXPECT_TRUE(undo.done && undo.covered);
    EXPECT_EQ(game.table, before);

    // A card that was face up before the move stays face up.
    Game open = Dealt(4, {{{Up(Suits::Pik, 3), Up(Suits::Cherv, 7)}, {Up(Suits::Tref, 8)}}});
    const Table openBefore = open.table;
    ASSERT_TRUE(Move(open, {Column(0), 1}, Column(1)).accepted);
    EXPECT_FALSE(Undo(open).covered);
    EXPECT_EQ(open.table, openBefore);
    // The single move has been taken back, so the history is empty and a further undo reports that
    // nothing was done.
    EXPECT_FALSE(Undo(open).done);
}

// Three full suits and spades up to the Queen leave the King as the only card in play. Dragging
// and double tapping must both reach the win, and a won game then refuses undo and moves.
TEST(Klondike, TheFourthKingWinsOnce) {
    std::array<std::vector<Card>, kCollections> full;
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= (s == 3 ? 12 : 13); ++r) full[s].push_back(Up(static_cast<Suits>(s + 1), r));
    for (bool tap : {false, true}) {
        Game game = Dealt(3, {{{Up(Suits::Pik, 13)}}}, full);
        const MoveReport report =
            tap ? DoubleTap(game, {Column(0), 0}) : Move(game, {Column(0), 0}, Collection(3));
        EXPECT_TRUE(report.accepted && report.won);
        EXPECT_TRUE(game.won && CheckGameCompleted(game));
        EXPECT_FALSE(Undo(game).done);
        EXPECT_FALSE(Move(game, {Collection(3), 0}, Column(0)).accepted);
        EXPECT_EQ(TapStock(game), StockTap::Nothing);
    }
}

// Random taps, picks and drops (most of them refused), double taps and undos over many deals.
TEST(Klondike, RandomPlayKeepsEveryCard) {
    // The draw is 0 to 3, so the deck, a foundation, the desk and a column are equally likely. The
    // desk is kept in as a place that accepts no card.
    auto place = [](Seeded& p) -> Place {
        switch (p(0, 4)) {
            case 0:
                return kDeck;
            case 1:
                return {PlaceType::Collection, p(0, kCollections)};
            case 2:
                return {PlaceType::Desk, 0};
            default:
                return {PlaceType::Column, p(0, kColumns)};
        }
    };
    int accepted = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        RandomRange random = Seeded{seed};
        // The player has a generator of its own, so its choices do not draw from the one that
        // shuffles the deal.
        Seeded player{seed * 31337};
        // Seeds run through difficulties 1 to 4 in turn: seed 4 gives 1, seed 5 gives 2.
        Game game = NewGame(1 + static_cast<int>(seed % 4), random);
        for (int step = 0; step < 400; ++step) {
            // Of ten values, 0 taps the stock, 1 undoes, 2 double taps, 3 to 5 try a random pick
            // and target, and 6 to 9 choose a legal move.
            const int action = player(0, 10);
            const int moves = game.moveCounter;
            if (action == 0) {
                TapStock(game);
                EXPECT_EQ(game.moveCounter, moves);
            } else if (action == 1) {
                EXPECT_EQ(Undo(game).done, game.moveCounter == moves + 1);
            } else {
                // Depths run from 0 to 13 whatever the pile holds, so picks beyond the end of a
                // pile are tried too and must be refused cleanly.
                Pick pick{place(player), player(0, 14)};
                Place target = place(player);
                if (action >= 6) {  // a legal move when there is one, so that games go deep
                    std::vector<std::pair<Pick, Place>> legal;
                    // Sources are numbered 0 to 6 for columns, 7 to 10 for foundations and 11 for
                    // the waste, so 8 is foundation 1. Targets use the same numbers without the
                    // waste.
                    for (int from = 0; from < 12; ++from) {
                        const Place source = from < 7    ? Column(from)
                                             : from < 11 ? Collection(from - 7)
                                                         : kDeck;
                        // An empty pile is still asked about at depth 0, so CanMove also has to
                        // cope with a source that holds no card.
                        for (int depth = 0; depth < std::max<int>(1, Cards(game.table, source).size());
                             ++depth)
                            for (int to = 0; to < 11; ++to)
                                if (CanMove(game, {source, depth}, to < 7 ? Column(to) : Collection(to - 7)))
                                    legal.push_back(
                                        {{source, depth}, to < 7 ? Column(to) : Collection(to - 7)});
                    }
                    // When no move is legal, the random pick and target from above stay in use.
                    if (!legal.empty())
                        std::tie(pick, target) =
                            legal[static_cast<size_t>(player(0, static_cast<int>(legal.size())))];
                }
                const Table before = game.table;
                // Asked before the move, since the table may differ afterwards. The answer is not
                // compared for a double tap, which ignores this target and finds its own.
                const bool legal = CanMove(game, pick, target);
                const MoveReport report = action == 2 ? DoubleTap(game, pick) : Move(game, pick, target);
                if (action != 2) ASSERT_EQ(report.accepted, legal);
                EXPECT_EQ(game.moveCounter, moves + (report.accepted ? 1 : 0));
                if (!report.accepted) EXPECT_EQ(game.table, before);
                accepted += report.accepted;
                // About one accepted move in three is taken back at once, and the whole table must
                // match, including which cards lie face down. A won game is left out because it
                // refuses undo.
                if (report.accepted && !game.won && player(0, 3) == 0) {
                    ASSERT_TRUE(Undo(game).done);
                    EXPECT_EQ(game.table, before);
                }
            }
            EXPECT_EQ(Fault(game), "");
            // Stops at the first broken step; otherwise one fault would be reported again for the
            // rest of up to 16000 steps.
            if (::testing::Test::HasFailure()) return;
        }
    }
    // Guards against a run that passes only because nearly everything was refused.
    EXPECT_GT(accepted, 3000);
}

}  // namespace
}  // namespace klondike
