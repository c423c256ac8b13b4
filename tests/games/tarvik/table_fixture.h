// Test tools for the rules: a seeded draw source, a scripted one, a table rigged card by card,
// and the check that no card is lost or doubled.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "games/seeded.h"
#include "games/tarvik/rules.h"

namespace tarvik::testing {

// Hands out the given values in turn (then `fallback`), and records every range asked for.
struct Scripted {
    std::vector<int> values;
    int fallback = 0;
    size_t next = 0;
    std::vector<std::pair<int, int>> asked;

    RandomInt Source() {
        return [this](int min, int maxExclusive) {
            asked.emplace_back(min, maxExclusive);
            const int value = next < values.size() ? values[next++] : fallback;
            EXPECT_GE(value, min);
            EXPECT_LT(value, maxExclusive);
            return value;
        };
    }
};

// The first card of the generated deck with this suit and value that is still in the pile state and
// not yet rigged.
inline int FindCard(TableState& table, int suit, int value, std::vector<bool>& used) {
    for (int id = 0; id < table.deck.Size(); ++id) {
        const CardData& card = table.Card(id);
        if (!used[static_cast<size_t>(id)] && card.suit == suit && card.value == value) {
            used[static_cast<size_t>(id)] = true;
            return id;
        }
    }
    ADD_FAILURE() << "no card " << suit << "/" << value;
    return -1;
}

struct CardAt {
    int suit;
    int value;
};

// A table in mid-game built by hand: hands, pile (top first) and trump. Every other card is
// discarded. The bout is fresh: `attacker` to move, defending `defender`.
class Rig {
  public:
    explicit Rig(Rules rules) : table(NewTable(rules)), used_(static_cast<size_t>(table.deck.Size()), false) {
        InitSettings(table);
    }

    Rig& Trump(int suit) {
        table.deck.trump = suit;
        return *this;
    }
    int Hand(int seat, CardAt wanted) {
        const int id = FindCard(table, wanted.suit, wanted.value, used_);
        CardData& card = table.Card(id);
        card.status = CardStatus::OnHands;
        card.player = seat;
        table.Seat(seat).cards.push_back(id);
        return id;
    }
    Rig& Hand(int seat, std::vector<CardAt> specs) {
        for (CardAt wanted : specs) Hand(seat, wanted);
        return *this;
    }
    Rig& Pile(std::vector<CardAt> specs) {
        for (CardAt wanted : specs)
            table.deck.pile.push_back(FindCard(table, wanted.suit, wanted.value, used_));
        return *this;
    }
    // Discards the rest and opens a bout.
    TableState& Bout(int attacker, int defender, int gameTurn = 2) {
        for (int id = 0; id < table.deck.Size(); ++id)
            if (!used_[static_cast<size_t>(id)]) table.Card(id).status = CardStatus::InGraveyard;
        table.mover = table.attacker = table.globalWhatPlayerIsMakingTurn = attacker;
        table.defender = defender;
        table.gameTurn = gameTurn;
        table.gameState = GameState::PlayerAttackerTurn;
        SortHands(table);
        return table;
    }

    TableState table;

  private:
    std::vector<bool> used_;
};

// The card of this suit and value in the seat's hand, or -1.
inline int HandCard(const TableState& table, int seat, int suit, int value) {
    for (int id : table.Seat(seat).cards)
        if (table.Card(id).suit == suit && table.Card(id).value == value) return id;
    ADD_FAILURE() << "seat " << seat << " holds no " << suit << "/" << value;
    return -1;
}

// Every card lies in exactly one place and its status says which.
inline ::testing::AssertionResult CardsIntact(const TableState& table) {
    std::vector<int> seen(static_cast<size_t>(table.deck.Size()), 0);
    auto mark = [&](int id, CardStatus status, const char* where) -> std::string {
        if (id < 0 || id >= table.deck.Size()) return std::string("bad id in ") + where;
        if (++seen[static_cast<size_t>(id)] > 1) return "card " + std::to_string(id) + " doubled";
        if (table.Card(id).status != status)
            return "card " + std::to_string(id) + " has a wrong status in " + where;
        return {};
    };
    for (int id : table.deck.pile)
        if (auto fault = mark(id, CardStatus::InDeck, "pile"); !fault.empty())
            return ::testing::AssertionFailure() << fault;
    for (int seat = 1; seat <= table.Seats(); ++seat)
        for (int id : table.Seat(seat).cards) {
            if (auto fault = mark(id, CardStatus::OnHands, "hand"); !fault.empty())
                return ::testing::AssertionFailure() << fault;
            if (table.Card(id).player != seat) return ::testing::AssertionFailure() << "owner of " << id;
        }
    for (int id : table.cardsOnTable)
        if (auto fault = mark(id, CardStatus::OnTable, "table"); !fault.empty())
            return ::testing::AssertionFailure() << fault;
    for (int id = 0; id < table.deck.Size(); ++id) {
        if (seen[static_cast<size_t>(id)] == 0 && table.Card(id).status != CardStatus::InGraveyard)
            return ::testing::AssertionFailure() << "card " << id << " lost";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tarvik::testing
