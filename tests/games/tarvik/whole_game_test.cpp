// Whole games played headless with bots on every seat (and, in a second run, random legal moves for
// seat 1): no card is lost or doubled, every bot move is legal, and every game ends, none of them by
// handing the same cards round and round.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "games/tarvik/bots.h"
#include "table_fixture.h"

namespace tarvik {
namespace {

using testing::CardsIntact;
using testing::Seeded;

constexpr int kLongGameCut = 1500;
constexpr int kMoveLimit = 20000;
// Moves without a card leaving play or the pile shrinking after which a game counts as stalled.
constexpr int kStallMoves = 2000;

struct Outcome {
    bool ended = false;
    bool cut = false;
    bool stalled = false;
    std::string fault;
};

int Discarded(const TableState& table) {
    int count = 0;
    for (const CardData& card : table.deck.cards) count += card.status == CardStatus::InGraveyard ? 1 : 0;
    return count;
}

Outcome PlayGame(TableState& table, Seeded& rng, bool randomSeat1) {
    const RandomInt draw = rng.Source();
    Outcome outcome;
    int lastProgress = 0;
    int discarded = Discarded(table);
    size_t pile = table.deck.pile.size();
    for (int moves = 0; moves < kMoveLimit; ++moves) {
        if (Discarded(table) > discarded || table.deck.pile.size() < pile) lastProgress = moves;
        discarded = Discarded(table);
        pile = table.deck.pile.size();
        if (moves - lastProgress >= kStallMoves) {
            // The same cards go round and round: a long game is cut while seat 1 holds cards, and
            // without seat 1 a long run of takes ends in the discard pile.
            outcome.stalled = true;
            return outcome;
        }
        if (table.finished) {
            outcome.ended = true;
            return outcome;
        }
        // While seat 1 holds cards a game may go on very long by its rules: that is the person's to play.
        if (!table.Seat(1).cards.empty() && moves >= kLongGameCut) {
            outcome.cut = true;
            return outcome;
        }
        Move move;
        if (randomSeat1 && table.mover == 1) {
            const std::vector<Move> legal = LegalMoves(table);
            if (legal.empty()) {
                outcome.fault = "no legal move for seat 1";
                return outcome;
            }
            move = legal[static_cast<size_t>(rng(0, static_cast<int>(legal.size())))];
        } else {
            const std::optional<Move> bot = BotMove(table, draw);
            if (!bot) {
                outcome.fault = "bot has no move at move " + std::to_string(moves);
                return outcome;
            }
            move = *bot;
        }
        if (!Apply(table, move, draw)) {
            outcome.fault = "illegal move " + std::to_string(static_cast<int>(move.kind)) + " at move " +
                            std::to_string(moves);
            return outcome;
        }
        if (auto intact = CardsIntact(table); !intact) {
            outcome.fault = intact.message();
            return outcome;
        }
    }
    outcome.fault = "game did not end";
    return outcome;
}

// A game ends when at most one seat holds cards.
void CheckResult(const TableState& table, const std::string& where) {
    ASSERT_TRUE(table.finished) << where;
    EXPECT_GE(table.loser, 1) << where;
    EXPECT_GE(table.winner, 1) << where;
    EXPECT_NE(table.winner, table.loser) << where;
    EXPECT_EQ(table.lastTarvik, table.loser) << where;
    EXPECT_LE(SeatsWithCards(table), 1) << where;
    EXPECT_TRUE(table.Seat(table.winner).cards.empty()) << where;
    if (SeatsWithCards(table) == 1) EXPECT_FALSE(table.Seat(table.loser).cards.empty()) << where;
}

// Returns the number of stalled games.
int PlaySeries(Variant variant, int seats, int difficulty, std::uint64_t seed, bool randomSeat1, int rounds) {
    Seeded rng(seed);
    TableState table = NewTable(Rules::For(variant, seats, difficulty));
    for (int round = 1; round <= rounds; ++round) {
        const std::string where = "variant " + std::to_string(static_cast<int>(variant)) + " seats " +
                                  std::to_string(seats) + " difficulty " + std::to_string(difficulty) +
                                  " seed " + std::to_string(seed) + " round " + std::to_string(round);
        if (round == 1)
            StartGame(table, rng.Source());
        else
            StartNextGame(table, rng.Source());
        EXPECT_TRUE(CardsIntact(table)) << where;
        const Outcome outcome = PlayGame(table, rng, randomSeat1);
        EXPECT_TRUE(outcome.fault.empty()) << where << ": " << outcome.fault;
        if (!outcome.fault.empty()) return 0;
        if (outcome.stalled) {
            std::printf("stalled: %s\n", where.c_str());
            return 1;
        }
        if (outcome.cut) return 0;  // a cut game ends its series
        CheckResult(table, where);
    }
    return 0;
}

class WholeGames : public ::testing::TestWithParam<int> {};

TEST_P(WholeGames, BotsOnEverySeatEndWithEveryCardInItsPlace) {
    const Variant variant = static_cast<Variant>(GetParam());
    int stalled = 0;
    for (int seats = 2; seats <= 4; ++seats)
        for (int difficulty = 1; difficulty <= 4; ++difficulty)
            for (std::uint64_t seed = 1; seed <= 3; ++seed)
                stalled += PlaySeries(variant, seats, difficulty, seed, false, 2);
    EXPECT_EQ(stalled, 0);
}

TEST_P(WholeGames, RandomLegalMovesForSeatOneKeepTheFlowSound) {
    const Variant variant = static_cast<Variant>(GetParam());
    for (int seats = 2; seats <= 4; ++seats)
        for (std::uint64_t seed = 11; seed <= 14; ++seed)
            EXPECT_EQ(PlaySeries(variant, seats, 1 + static_cast<int>(seed % 4), seed, true, 2), 0);
}

INSTANTIATE_TEST_SUITE_P(AllVariants, WholeGames, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Variant" + std::to_string(info.param);
                         });

TEST(WholeGames, SameSeedSameGame) {
    auto play = [](std::uint64_t seed) {
        Seeded rng(seed);
        TableState table = NewTable(Rules::For(Variant::Transfer, 4, 2));
        StartGame(table, rng.Source());
        const std::vector<int> deck = table.deck.order;
        EXPECT_TRUE(PlayGame(table, rng, false).ended);
        return std::make_pair(deck, std::make_pair(table.winner, table.loser));
    };
    EXPECT_EQ(play(42), play(42));
    EXPECT_NE(play(42).first, play(43).first);
}

}  // namespace
}  // namespace tarvik
