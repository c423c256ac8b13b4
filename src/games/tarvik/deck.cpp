/*
 * Builds the cards of a deck and prepares them for each game by moving ids and not the cards, so
 * an id keeps naming the same card. ShuffleDeck permutes `order`, copies it to the pile and then
 * writes the trump and the variant's changes into the card data. It does not clear the trump marks
 * of an earlier game, so the cards have to go through ResetCard first. ReturnCardsToPile rebuilds
 * the pile from `order` and the card statuses.
 */
#include "games/tarvik/deck.h"

#include <algorithm>

namespace tarvik {

namespace {

// Remove-and-insert shuffle: the card at i leaves and goes back at a position drawn below the
// shortened length.
void RemoveInsertShuffle(std::vector<int>& ids, const RandomInt& draw) {
    const int n = static_cast<int>(ids.size());
    for (int i = 0; i < n; ++i) {
        const int id = ids[static_cast<size_t>(i)];
        ids.erase(ids.begin() + i);
        // The range ends before n - 1, so 36 cards give positions 0 to 34 and a removed card is
        // not put back last.
        const int at = DrawIn(draw, 0, n - 1);
        ids.insert(ids.begin() + at, id);
    }
}

// Lays out the pile: only the bottom `visible` cards lie on the visible stack.
void MarkVisibleStack(Deck& deck, int visible) {
    const int n = static_cast<int>(deck.pile.size());
    // With 36 cards and 7 visible, positions 29 to 35 are marked and the rest unmarked; a pile
    // shorter than `visible` is marked whole.
    for (int i = 0; i < n; ++i)
        deck[deck.pile[static_cast<size_t>(i)]].locatedAtDeckPlacer = i >= n - visible;
}

}  // namespace

int DrawIn(const RandomInt& draw, int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return draw(min, maxExclusive);
}

Deck GenerateDeck(std::string_view typeName, Variant variant) {
    const DeckShape shape = DeckShapeFor(typeName);
    Deck deck;
    for (int copy = 0; copy < shape.copies; ++copy) {
        for (int suit = 1; suit <= 4; ++suit) {
            for (int value = shape.firstValue; value <= kAceValue; ++value) {
                CardData card;
                card.nameSuit = card.generatedSuit = suit;
                card.nameValue = card.generatedValue = value;
                // Only the generated value rises; nameValue stays 10, and ResetCard brings the
                // raised value back for each game.
                if (variant == Variant::SpadeQueen && suit == 4 && value == 10)
                    card.generatedValue = kTopValue;
                ResetCard(card);
                deck.cards.push_back(card);
            }
        }
    }
    deck.order.resize(deck.cards.size());
    for (int id = 0; id < deck.Size(); ++id) deck.order[static_cast<size_t>(id)] = id;
    return deck;
}

void ResetCard(CardData& card) {
    card.suit = card.generatedSuit;
    card.value = card.generatedValue;
    card.joker = false;
    card.status = CardStatus::InDeck;
    card.cardType = CardType::Attacker;
    card.cardIsBeaten = true;
    card.player = 0;
    card.tableSlot = 0;
    card.opened = false;
    // The marks of the pile belong to one game; a series must not carry them over.
    card.locatedAtDeckPlacer = false;
    card.suitCardInDeck = false;
    card.nextSuitForHiddenTarvik = false;
}

void ShuffleDeck(Deck& deck, Variant variant, const RandomInt& draw) {
    RemoveInsertShuffle(deck.order, draw);
    if (variant == Variant::Sorted)
        std::stable_sort(deck.order.begin(), deck.order.end(),
                         [&](int a, int b) { return SortByValueDesc(deck[a], deck[b]); });
    deck.pile = deck.order;
    const int n = static_cast<int>(deck.pile.size());
    const bool hidden = variant == Variant::HiddenTrump;
    if (n > 0) {
        MarkVisibleStack(deck, hidden ? 8 : 7);
        // Of 36 cards the hidden variant turns up position 34 and keeps 35 as the hidden card; a
        // pile of one card cannot hold both, so its single card is the trump.
        const int trumpAt = hidden && n >= 2 ? n - 2 : n - 1;
        CardData& trumpCard = deck[deck.pile[static_cast<size_t>(trumpAt)]];
        trumpCard.locatedAtDeckPlacer = true;
        trumpCard.suitCardInDeck = true;
        trumpCard.opened = true;
        deck.trump = trumpCard.suit;
        if (hidden && n >= 2) {
            CardData& last = deck[deck.pile.back()];
            last.locatedAtDeckPlacer = true;
            last.nextSuitForHiddenTarvik = true;
        }
    }
    // The draw starts at 1, so the top card never becomes the joker, while the bottom card can. It
    // takes over deck.trump, which must be set by now.
    if (variant == Variant::Joker && n >= 2) {
        CardData& joker = deck[deck.pile[static_cast<size_t>(DrawIn(draw, 1, n))]];
        joker.suit = deck.trump;
        joker.value = kTopValue;
        joker.joker = true;
    }
    if (variant == Variant::Unsuited)
        for (int id : deck.pile)
            if (deck[id].suit != deck.trump) deck[id].suit = kStrippedSuit;
    if (variant == Variant::SpadeQueen && deck.trump == 4) deck.trump = kNoTrump;
}

int TrumpCardId(const Deck& deck) {
    // The search runs over `order` and not the pile, so it still finds the trump card after it has
    // been drawn.
    for (int id : deck.order)
        if (deck[id].suitCardInDeck) return id;
    return -1;
}

void ReturnCardsToPile(Deck& deck, const RandomInt& draw) {
    const int trumpCard = TrumpCardId(deck);
    deck.pile.clear();
    for (int id : deck.order)
        if (deck[id].status == CardStatus::InDeck && id != trumpCard) deck.pile.push_back(id);
    RemoveInsertShuffle(deck.pile, draw);
    if (trumpCard >= 0 && deck[trumpCard].status == CardStatus::InDeck) deck.pile.push_back(trumpCard);
    MarkVisibleStack(deck, 7);
    // Shuffled in again, a card once turned up at the bottom lies face down like the rest.
    for (int id : deck.pile) deck[id].opened = false;
    if (!deck.pile.empty()) {
        CardData& bottom = deck[deck.pile.back()];
        bottom.locatedAtDeckPlacer = true;
        // Once the trump card has left the pile another card is last, and it is turned up only if
        // it counts as trump.
        bottom.opened = IsTrump(bottom, deck.trump);
    }
}

}  // namespace tarvik
