// The deck of one table: the cards in generation order, the shuffled order, the draw pile and the
// trump, with deck generation, the shuffle and its variant set-ups, and the return of cards into the pile.
#pragma once

#include <string_view>
#include <vector>

#include "games/tarvik/cards.h"

namespace tarvik {

struct Deck {
    std::vector<CardData> cards;  // generation order; a card's index is its id for the whole series
    std::vector<int> order;       // the deck in shuffled order (ids); each shuffle starts from the last
    std::vector<int> pile;        // the draw pile (ids), top card first, trump card last
    int trump = kNoTrump;         // trump suit, 0 for none

    CardData& operator[](int id) { return cards.at(static_cast<size_t>(id)); }
    const CardData& operator[](int id) const { return cards.at(static_cast<size_t>(id)); }
    int Size() const { return static_cast<int>(cards.size()); }
};

// Draws an integer in [min, maxExclusive); an empty or one-sided range gives min without a draw only
// when it holds no value at all.
int DrawIn(const RandomInt& draw, int min, int maxExclusive);

// Builds the cards for a variant's name: copies, suits 1..4, values first..ace. Variant 16 gives the
// queen of suit 4 the value 100.
Deck GenerateDeck(std::string_view typeName, Variant variant);

// Back to the pile state with the suit, value and face of generation; no mark of the last game stays.
void ResetCard(CardData& card);

// The shuffle of every game: one remove-and-insert draw per card, the pile, the trump card and the
// variant set-ups (4 joker, 8 sorting, 10 stripped suits, 16 no trump, 18 hidden card).
void ShuffleDeck(Deck& deck, Variant variant, const RandomInt& draw);

// Variants 11 and 17: every pile card but the trump card is shuffled again with the same draws; the
// trump card, when still in the pile, stays at the bottom.
void ReturnCardsToPile(Deck& deck, const RandomInt& draw);

// The id of the turned-up trump card, or -1.
int TrumpCardId(const Deck& deck);

}  // namespace tarvik
