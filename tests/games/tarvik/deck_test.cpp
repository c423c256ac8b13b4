#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "games/tarvik/deck.h"
#include "games/tarvik/rules.h"
#include "table_fixture.h"

namespace tarvik {
namespace {

using testing::Rig;
using testing::Scripted;
using testing::Seeded;

TEST(Deck, SizesAndNamesFollowTheVariantName) {
    struct Case {
        Variant variant;
        int size;
        bool transfer;
    };
    for (Case c :
         {Case{Variant::Transfer, 36, true}, Case{Variant::Classic, 36, false}, Case{Variant::Big, 72, true},
          Case{Variant::Yard, 16, true}, Case{Variant::Deck52, 52, true}, Case{Variant::Deck104, 104, true},
          Case{Variant::Joker, 36, true}, Case{Variant::ShiftingTrump, 36, true}}) {
        const Rules rules = Rules::For(c.variant, 2, 4);
        EXPECT_EQ(GenerateDeck(rules.typeName, c.variant).Size(), c.size) << rules.typeName;
        EXPECT_EQ(rules.transfer, c.transfer) << rules.typeName;
    }
    for (int id = 1; id <= 20; ++id) ASSERT_NE(FindVariant(id), nullptr) << id;

    const Deck deck = GenerateDeck("type-52", Variant::Deck52);
    EXPECT_EQ(CardName(deck[0]), "10");
    EXPECT_EQ(FaceName(deck[8]), "1-10");
    EXPECT_EQ(CardName(deck.cards.back()), "412");
    EXPECT_EQ(FaceName(deck.cards.back()), "4-a");
}

TEST(Deck, QueenOfSuitFourIsTopInVariant16AndKeepsItsName) {
    const Deck deck = GenerateDeck("type-spadequeen", Variant::SpadeQueen);
    auto queen = std::find_if(deck.cards.begin(), deck.cards.end(),
                              [](const CardData& c) { return c.value == kTopValue; });
    ASSERT_NE(queen, deck.cards.end());
    EXPECT_EQ(queen->suit, 4);
    EXPECT_EQ(CardName(*queen), "410");
    EXPECT_EQ(FaceName(*queen), "4-q");
}

TEST(Shuffle, MakesExactlyOneRemoveAndInsertDrawPerCard) {
    Deck deck = GenerateDeck("type-dvorovy", Variant::Yard);
    Scripted zeros;  // every card goes back to the front: the order reverses
    ShuffleDeck(deck, Variant::Yard, zeros.Source());
    ASSERT_EQ(zeros.asked.size(), 16u);
    for (auto [min, max] : zeros.asked) EXPECT_EQ(std::make_pair(min, max), std::make_pair(0, 15));
    std::vector<int> reversed(16);
    std::iota(reversed.rbegin(), reversed.rend(), 0);
    EXPECT_EQ(deck.order, reversed);
    EXPECT_EQ(deck.pile, reversed);
    EXPECT_EQ(deck.trump, deck[0].suit);  // the last card of the pile is turned up
    EXPECT_TRUE(deck[0].suitCardInDeck);
}

TEST(Shuffle, TheVisibleStackIsTheBottomSeven) {
    Seeded rng(5);
    Deck deck = GenerateDeck("type-perevodnoy", Variant::Transfer);
    ShuffleDeck(deck, Variant::Transfer, rng.Source());
    for (size_t i = 0; i < deck.pile.size(); ++i)
        EXPECT_EQ(deck[deck.pile[i]].locatedAtDeckPlacer, i >= 29) << i;
}

TEST(Shuffle, JokerIsDrawnBelowTheTopAndBecomesTheHighestTrump) {
    Deck deck = GenerateDeck("type-joker", Variant::Joker);
    Scripted script{.values = std::vector<int>(36, 0)};
    script.values.push_back(35);  // the trump card itself
    ShuffleDeck(deck, Variant::Joker, script.Source());
    ASSERT_EQ(script.asked.size(), 37u);
    EXPECT_EQ(script.asked.back(), std::make_pair(1, 36));
    const CardData& joker = deck[deck.pile.back()];
    EXPECT_TRUE(joker.joker && joker.suitCardInDeck);
    EXPECT_EQ(joker.value, kTopValue);
    EXPECT_EQ(joker.suit, deck.trump);
    EXPECT_EQ(FaceName(joker), "jocker");
    for (const CardData& other : deck.cards) EXPECT_FALSE(Beats(other, joker, deck.trump, Variant::Joker));
}

TEST(Shuffle, VariantSetUps) {
    Seeded rng(9);
    Deck sorted = GenerateDeck("type-sorted", Variant::Sorted);
    ShuffleDeck(sorted, Variant::Sorted, rng.Source());
    for (size_t i = 1; i < sorted.pile.size(); ++i)
        EXPECT_GE(sorted[sorted.pile[i - 1]].value, sorted[sorted.pile[i]].value);

    Deck unsuited = GenerateDeck("type-unsuited", Variant::Unsuited);
    ShuffleDeck(unsuited, Variant::Unsuited, rng.Source());
    for (const CardData& card : unsuited.cards)
        EXPECT_TRUE(card.suit == unsuited.trump || card.suit == kStrippedSuit);

    Deck hidden = GenerateDeck("type-hidden", Variant::HiddenTrump);
    ShuffleDeck(hidden, Variant::HiddenTrump, rng.Source());
    EXPECT_TRUE(hidden[hidden.pile.back()].nextSuitForHiddenTarvik);
    EXPECT_TRUE(hidden[hidden.pile[34]].suitCardInDeck);
    EXPECT_EQ(hidden.trump, hidden[hidden.pile[34]].suit);
    EXPECT_TRUE(hidden[hidden.pile[28]].locatedAtDeckPlacer);  // eight cards stacked
    EXPECT_FALSE(hidden[hidden.pile[27]].locatedAtDeckPlacer);

    // Variant 16 with suit 4 turned up plays without trumps.
    for (std::uint64_t seed = 1;; ++seed) {
        Seeded r(seed);
        Deck deck = GenerateDeck("type-spadequeen", Variant::SpadeQueen);
        ShuffleDeck(deck, Variant::SpadeQueen, r.Source());
        if (deck[deck.pile.back()].suit != 4) continue;
        EXPECT_EQ(deck.trump, kNoTrump);
        break;
    }
}

TEST(Shuffle, ReturningCardsKeepsTheTrumpCardAtTheBottom) {
    Seeded rng(3);
    Deck deck = GenerateDeck("type-returning", Variant::Returning);
    ShuffleDeck(deck, Variant::Returning, rng.Source());
    const int trumpCard = deck.pile.back();
    for (int i = 0; i < 10; ++i) deck[deck.pile[static_cast<size_t>(i)]].status = CardStatus::OnHands;
    Scripted script;
    ReturnCardsToPile(deck, script.Source());
    EXPECT_EQ(deck.pile.size(), 26u);
    EXPECT_EQ(deck.pile.back(), trumpCard);
    EXPECT_EQ(script.asked.size(), 25u);  // one draw per card shuffled, the trump card not among them
    for (auto [min, max] : script.asked) EXPECT_EQ(max, 24);
}

// Only the pile's bottom card may lie open after a return, and only in the trump suit: a card turned up
// at the bottom before and shuffled in again lies face down.
TEST(Shuffle, AfterAReturnOnlyABottomTrumpLiesOpen) {
    Seeded rng(5);
    Deck deck = GenerateDeck("type-returning", Variant::Returning);
    ShuffleDeck(deck, Variant::Returning, rng.Source());
    const int trumpCard = deck.pile.back();
    deck[trumpCard].status = CardStatus::OnHands;  // the trump card was drawn
    int openBottoms = 0;
    for (int round = 0; round < 40; ++round) {
        ReturnCardsToPile(deck, rng.Source());
        openBottoms += deck[deck.pile.back()].opened ? 1 : 0;
        for (size_t i = 0; i + 1 < deck.pile.size(); ++i) EXPECT_FALSE(deck[deck.pile[i]].opened) << round;
        const CardData& bottom = deck[deck.pile.back()];
        EXPECT_EQ(bottom.opened, bottom.suit == deck.trump) << round;
    }
    EXPECT_GT(openBottoms, 1);  // a bottom trump was shuffled in again at least once
}

TEST(Sorting, OrdersAreStrictAndKeepEqualCardsInPlace) {
    const Deck deck = GenerateDeck("type-bolshoi", Variant::Big);
    // Two copies compare equal in suit and value: neither sorts before the other.
    const CardData& a = deck[0];
    const CardData& b = deck[36];
    ASSERT_EQ(CardName(a), CardName(b));
    EXPECT_FALSE(SortByValueDesc(a, b));
    EXPECT_FALSE(SortByValueDesc(b, a));
    EXPECT_FALSE(SortByScore(a, b, 2));
    EXPECT_FALSE(SortByScore(b, a, 2));
    EXPECT_FALSE(SortByScore(a, a, 1));

    // The hand reads: non-trumps by suit from 4 down, low to high, then trumps low to high.
    Rig rig(Rules::For(Variant::Big, 2, 4));
    rig.Trump(2).Hand(1, {{2, 12}, {1, 5}, {4, 7}, {2, 4}, {4, 5}, {3, 9}, {1, 5}});
    TableState& table = rig.Bout(1, 2);
    const std::vector<int> hand = table.Seat(1).cards;
    std::vector<std::pair<int, int>> read;
    for (int id : hand) read.emplace_back(table.Card(id).suit, table.Card(id).value);
    EXPECT_EQ(read,
              (std::vector<std::pair<int, int>>{{4, 5}, {4, 7}, {3, 9}, {1, 5}, {1, 5}, {2, 4}, {2, 12}}));
    // The two equal fives keep the order they had.
    std::vector<int> fives;
    for (int id : hand)
        if (table.Card(id).suit == 1) fives.push_back(id);
    EXPECT_LT(fives[0], fives[1]);
}

TEST(Beating, SuitsTrumpsAndVariantRules) {
    auto card = [](int suit, int value) {
        CardData c;
        c.suit = suit;
        c.value = value;
        return c;
    };
    EXPECT_TRUE(Beats(card(1, 6), card(1, 5), 3, Variant::Transfer));
    EXPECT_FALSE(Beats(card(1, 5), card(1, 6), 3, Variant::Transfer));
    EXPECT_FALSE(Beats(card(2, 12), card(1, 5), 3, Variant::Transfer));
    EXPECT_TRUE(Beats(card(3, 0), card(1, 12), 3, Variant::Transfer));
    EXPECT_FALSE(Beats(card(1, 12), card(3, 0), 3, Variant::Transfer));
    // Variant 10: stripped cards beat each other by value alone.
    EXPECT_TRUE(Beats(card(5, 7), card(5, 6), 3, Variant::Unsuited));
    // Variant 16: a suit-4 attack falls only to a higher suit-4 card, not to a trump.
    EXPECT_FALSE(Beats(card(3, 12), card(4, 5), 3, Variant::SpadeQueen));
    EXPECT_TRUE(Beats(card(4, 6), card(4, 5), 3, Variant::SpadeQueen));
    EXPECT_FALSE(Beats(card(4, 12), card(4, kTopValue), 3, Variant::SpadeQueen));
    // No trump at all: only the suit counts.
    EXPECT_FALSE(Beats(card(2, 12), card(1, 0), kNoTrump, Variant::SpadeQueen));
}

}  // namespace
}  // namespace tarvik
