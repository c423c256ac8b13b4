/*
 * Answers questions about variants and cards from constant tables and its arguments alone, keeping
 * no state between calls. A stored id leads through FindVariant to a type name, and DeckShapeFor
 * reads the deck's make-up from that name. IsTrump underlies both the beating tests and the hand
 * order, so a change to it shifts legality and sorting together.
 */
#include "games/tarvik/cards.h"

#include <array>

namespace tarvik {

namespace {

// Names of the variants without a name of their own in the deck rules; they all use 6..ace.
constexpr std::array<VariantInfo, 20> kVariants{{
    {Variant::Transfer, "type-perevodnoy"},  {Variant::Classic, "type-obychniy"},
    {Variant::Big, "type-bolshoi"},          {Variant::Joker, "type-jokerny"},
    {Variant::Yard, "type-dvorovy"},         {Variant::Deck52, "type-52"},
    {Variant::AnyThrowIn, "type-navalny"},   {Variant::Sorted, "type-starshiy"},
    {Variant::OpenTop, "type-otkrytiy"},     {Variant::Unsuited, "type-kozyrny"},
    {Variant::Returning, "type-vozvratny"},  {Variant::NoPile, "type-bezkolody"},
    {Variant::TakerAttacks, "type-upryamy"}, {Variant::WholeDeck, "type-razdacha"},
    {Variant::EmptyRefill, "type-golodny"},  {Variant::SpadeQueen, "type-pikovy"},
    {Variant::Tedious, "type-nudny"},        {Variant::HiddenTrump, "type-potainoi"},
    {Variant::ShiftingTrump, "type-smenny"}, {Variant::Deck104, "type-104"},
}};

constexpr std::array<std::string_view, 13> kRankNames{"2", "3",  "4", "5", "6", "7", "8",
                                                      "9", "10", "j", "q", "k", "a"};

}  // namespace

// Returns null for an id outside the table; a found entry points into static data and stays valid.
const VariantInfo* FindVariant(int id) {
    for (const VariantInfo& info : kVariants)
        if (static_cast<int>(info.id) == id) return &info;
    return nullptr;
}

std::span<const VariantInfo> AllVariants() {
    return kVariants;
}

// Starts from one copy of 6..ace. "type-104" passes both tests and gets two copies from the 2 up,
// while an unknown name keeps the defaults with transfers allowed.
DeckShape DeckShapeFor(std::string_view typeName) {
    DeckShape shape;
    if (typeName == "type-bolshoi" || typeName == "type-104") shape.copies = 2;
    if (typeName == "type-52" || typeName == "type-104")
        shape.firstValue = kLowestValue;
    else if (typeName == "type-dvorovy")
        shape.firstValue = kJackValue;
    shape.transfer = typeName != "type-obychniy";
    return shape;
}

std::string CardName(const CardData& card) {
    return std::to_string(card.nameSuit) + std::to_string(card.nameValue);
}

std::string FaceName(const CardData& card) {
    if (card.joker) return "jocker";
    // Uses nameValue, so a card whose value was raised keeps its printed rank; at() throws for an
    // index above 12.
    return std::to_string(card.nameSuit) + "-" + std::string(kRankNames.at(card.nameValue));
}

bool IsTrump(const CardData& card, int trump) {
    return trump != kNoTrump && card.suit == trump;
}

bool BeatsPlain(const CardData& defence, const CardData& attack, int trump) {
    // Two trumps are settled here by value too. Equal values do not beat, so the second copy of a
    // card cannot beat the first.
    if (defence.suit == attack.suit) return defence.value > attack.value;
    return IsTrump(defence, trump) && !IsTrump(attack, trump);
}

bool Beats(const CardData& defence, const CardData& attack, int trump, Variant variant) {
    if (variant == Variant::SpadeQueen && attack.suit == 4)
        return defence.suit == 4 && defence.value > attack.value;
    return BeatsPlain(defence, attack, trump);
}

bool SortByValueDesc(const CardData& a, const CardData& b) {
    return a.value > b.value;
}

bool SortByScore(const CardData& a, const CardData& b, int trump) {
    const bool trumpA = IsTrump(a, trump);
    const bool trumpB = IsTrump(b, trump);
    // Exactly one card is a trump here, and `a` goes first if that is `b`. With trump 2 the suits
    // run 4, 3, 1, 2.
    if (trumpA != trumpB) return trumpB;
    if (a.suit != b.suit) return a.suit > b.suit;
    return a.value < b.value;
}

}  // namespace tarvik
