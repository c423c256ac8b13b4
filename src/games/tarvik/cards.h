// The card and variant values that every part of the Tarvik table shares: suits, ranks, the rule
// variants with their stored ids, and the card comparisons (beating, hand order).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// A source of random integers in [min, maxExclusive). The engine's seeded generator is plugged in
// here, so every device that shares a seed makes the same draws.
using RandomInt = std::function<int(int min, int maxExclusive)>;

// Ranks are indices into 2..ace; 100 lies above every rank (the joker, the queen of suit 4 in
// variant 16).
inline constexpr int kLowestValue = 0;   // "2"
inline constexpr int kSixValue = 4;      // "6"
inline constexpr int kJackValue = 9;     // "j"
inline constexpr int kAceValue = 12;     // "a"
inline constexpr int kTopValue = 100;    // joker, queen of suit 4 in variant 16
inline constexpr int kStrippedSuit = 5;  // variant 10: a card whose suit was taken away
inline constexpr int kNoTrump = 0;       // variant 16: no suit is trump

enum class CardStatus : std::uint8_t { OnHands = 0, IsDragged = 1, OnTable = 2, InDeck = 3, InGraveyard = 4 };
enum class CardType : std::uint8_t { Attacker = 0, Defender = 1 };

// Rule variants by their stored content id.
enum class Variant : int {
    Transfer = 1,        // "type-perevodnoy"
    Classic = 2,         // "type-obychniy": no transfers
    Big = 3,             // "type-bolshoi": two copies of 6..ace
    Joker = 4,           // one card of the pile becomes the highest trump
    Yard = 5,            // "type-dvorovy": jack..ace, 16 cards
    Deck52 = 6,          // "type-52"
    AnyThrowIn = 7,      // any card may be thrown in
    Sorted = 8,          // the pile is sorted highest first
    OpenTop = 9,         // the pile's top card lies open and may be played in defence
    Unsuited = 10,       // only the trump suit keeps its suit
    Returning = 11,      // every second discarded bout goes back into the pile
    NoPile = 12,         // the pile is discarded after the first deal
    TakerAttacks = 13,   // after a take the taker attacks
    WholeDeck = 14,      // the whole pile is dealt at the start
    EmptyRefill = 15,    // only empty hands are refilled
    SpadeQueen = 16,     // queen of suit 4 is highest, trump 4 means no trump
    Tedious = 17,        // discards go back into the pile, a seat out of cards leaves
    HiddenTrump = 18,    // a hidden last card sets the next trump
    ShiftingTrump = 19,  // the top card after every refill sets the trump
    Deck104 = 20,        // "type-104": two copies of 2..ace
};

struct VariantInfo {
    Variant id;
    std::string_view typeName;  // the content picture name, "type-" + the variant's name
};

// Every variant with the picture name the deck is built from.
const VariantInfo* FindVariant(int id);
std::span<const VariantInfo> AllVariants();

// What the variant's name says about the deck.
struct DeckShape {
    int copies = 1;
    int firstValue = kSixValue;
    bool transfer = true;  // the game type becomes "transfer" unless the name is "type-obychniy"
};
DeckShape DeckShapeFor(std::string_view typeName);

struct CardData {
    int suit = 1;
    int value = 0;
    // Identity given by deck generation; a series starts every game from these.
    int nameSuit = 1;
    int nameValue = 0;
    int generatedSuit = 1;
    int generatedValue = 0;
    bool joker = false;  // shows the joker face (variant 4)

    CardStatus status = CardStatus::InDeck;
    CardType cardType = CardType::Attacker;
    bool cardIsBeaten = true;
    int player = 0;     // owning seat, 0 when nobody holds it
    int tableSlot = 0;  // 1..6 on the table
    bool opened = false;
    bool locatedAtDeckPlacer = false;
    bool suitCardInDeck = false;           // the turned-up trump card
    bool nextSuitForHiddenTarvik = false;  // variant 18: the hidden last card

    bool operator==(const CardData&) const = default;
};

// The object name: suit digit followed by the value index ("10" is the 2 of suit 1, "312" the ace of
// suit 3). Both copies of a two-copy deck share it.
std::string CardName(const CardData& card);
// The face sprite: suit digit, "-", rank ("1-10", "4-q"); "jocker" for the joker.
std::string FaceName(const CardData& card);

bool IsTrump(const CardData& card, int trump);

// Whether `defence` beats the unbeaten `attack`: same suit and higher, or a trump on a non-trump. In
// variant 16 a suit-4 attack falls only to a higher suit-4 card.
bool Beats(const CardData& defence, const CardData& attack, int trump, Variant variant);
// The same without the variant-16 rule (the bots' cover count uses it).
bool BeatsPlain(const CardData& defence, const CardData& attack, int trump);

// Strict orders for sorting (stable sort keeps equal cards in their order).
// Higher values first.
bool SortByValueDesc(const CardData& a, const CardData& b);
// Hand order: non-trumps grouped by suit from high suit to low, each from low to high, then trumps
// from low to high.
bool SortByScore(const CardData& a, const CardData& b, int trump);

}  // namespace tarvik
