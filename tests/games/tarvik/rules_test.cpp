#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "games/tarvik/bots.h"
#include "games/tarvik/rules.h"
#include "table_fixture.h"

namespace tarvik {
namespace {

using testing::CardsIntact;
using testing::HandCard;
using testing::Rig;
using testing::Scripted;
using testing::Seeded;

bool InPile(const TableState& table, int id) {
    return std::find(table.deck.pile.begin(), table.deck.pile.end(), id) != table.deck.pile.end();
}

// Plays bots on every seat until the game ends (or a move limit).
void PlayOut(TableState& table, Seeded& rng) {
    for (int moves = 0; moves < 5000 && !table.finished; ++moves) {
        const auto move = BotMove(table, rng.Source());
        ASSERT_TRUE(move.has_value());
        ASSERT_TRUE(Apply(table, *move, rng.Source()));
        ASSERT_TRUE(CardsIntact(table));
    }
}

TEST(FirstAttacker, LowestTrumpThenRandomThenBeforeTheLoser) {
    {
        Rig rig(Rules::For(Variant::Big, 3, 4));  // two copies: equal trumps in seats 2 and 3
        rig.Trump(1).Hand(1, {{2, 4}}).Hand(2, {{1, 7}, {1, 5}}).Hand(3, {{1, 5}});
        TableState& table = rig.Bout(1, 2);
        table.gameRound = 1;
        EventLog log;
        FindFirstPlayer(table, Scripted{}.Source(), &log);
        EXPECT_EQ(table.mover, 2);
        EXPECT_EQ(table.defender, 3);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(table.Card(log[0].card).value, 5);  // the bot shows its lowest trump
    }
    {
        Rig rig(Rules::For(Variant::Transfer, 3, 4));
        rig.Trump(1).Hand(1, {{2, 4}}).Hand(2, {{3, 7}}).Hand(3, {{4, 5}});
        TableState& table = rig.Bout(1, 2);
        Scripted script{.values = {3}};
        FindFirstPlayer(table, script.Source());
        EXPECT_EQ(script.asked, (std::vector<std::pair<int, int>>{{1, 4}}));
        EXPECT_EQ(table.mover, 3);
        EXPECT_EQ(table.defender, 1);
    }
    {
        Rig rig(Rules::For(Variant::Transfer, 4, 4));
        rig.Trump(1).Hand(1, {{1, 4}}).Hand(2, {{3, 7}}).Hand(3, {{4, 5}}).Hand(4, {{4, 6}});
        TableState& table = rig.Bout(1, 2);
        table.gameRound = 2;
        table.lastTarvik = 1;
        FindFirstPlayer(table, Scripted{}.Source());
        EXPECT_EQ(table.mover, 4);  // the loser defends first
        EXPECT_EQ(table.defender, 1);
    }
}

TEST(Deal, YardDeckWithFourSeatsGivesFourCardsEach) {
    Seeded rng(1);
    TableState table = NewTable(Rules::For(Variant::Yard, 4, 4));
    StartGame(table, rng.Source());
    for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(table.Seat(seat).CardsOnHands(), 4);
    EXPECT_TRUE(table.deck.pile.empty());
    EXPECT_EQ(table.gameTurn, 1);
    EXPECT_EQ(table.gameState, GameState::PlayerAttackerTurn);
}

TEST(Deal, VariantDeals) {
    Seeded rng(2);
    TableState whole = NewTable(Rules::For(Variant::WholeDeck, 3, 4));
    StartGame(whole, rng.Source());
    EXPECT_TRUE(whole.deck.pile.empty());
    EXPECT_EQ(whole.Seat(1).CardsOnHands() + whole.Seat(2).CardsOnHands() + whole.Seat(3).CardsOnHands(), 36);

    TableState noPile = NewTable(Rules::For(Variant::NoPile, 2, 4));
    StartGame(noPile, rng.Source());
    EXPECT_TRUE(noPile.deck.pile.empty());
    EXPECT_EQ(noPile.Seat(1).CardsOnHands(), 6);
    EXPECT_TRUE(CardsIntact(noPile));
}

TEST(Series, MarksOfTheLastGameDoNotCarryOver) {
    Seeded rng(4);
    TableState table = NewTable(Rules::For(Variant::HiddenTrump, 2, 4));
    StartGame(table, rng.Source());
    PlayOut(table, rng);
    ASSERT_TRUE(table.finished);
    StartNextGame(table, rng.Source());
    int trumpCards = 0;
    int hiddenCards = 0;
    for (int id = 0; id < table.deck.Size(); ++id) {
        const CardData& card = table.Card(id);
        trumpCards += card.suitCardInDeck ? 1 : 0;
        hiddenCards += card.nextSuitForHiddenTarvik ? 1 : 0;
        // Only the pile's bottom eight may lie on the visible stack; dealt cards were drawn from the top.
        if (card.locatedAtDeckPlacer) EXPECT_TRUE(InPile(table, id)) << id;
    }
    EXPECT_EQ(trumpCards, 1);
    EXPECT_EQ(hiddenCards, 1);
    EXPECT_TRUE(table.Card(table.deck.pile.back()).nextSuitForHiddenTarvik);
}

TEST(Series, JokerAndStrippedSuitsBelongToOneGame) {
    Seeded rng(6);
    TableState joker = NewTable(Rules::For(Variant::Joker, 2, 4));
    StartGame(joker, rng.Source());
    StartNextGame(joker, rng.Source());
    EXPECT_EQ(std::count_if(joker.deck.cards.begin(), joker.deck.cards.end(),
                            [](const CardData& c) { return c.joker; }),
              1);

    TableState unsuited = NewTable(Rules::For(Variant::Unsuited, 2, 4));
    StartGame(unsuited, rng.Source());
    StartNextGame(unsuited, rng.Source());
    EXPECT_NE(unsuited.Card(unsuited.deck.pile.back()).suit, kStrippedSuit);
}

TEST(Refill, StartsAtTheMainAttackerAndGivesTheDefenderItsCardsLast) {
    Rig rig(Rules::For(Variant::Transfer, 3, 4));
    rig.Trump(4)
        .Hand(1, {{1, 9}, {2, 9}, {3, 9}, {1, 10}, {2, 10}})
        .Hand(2, {{1, 4}, {2, 11}, {3, 11}, {2, 12}, {3, 12}, {1, 12}})
        .Hand(3, {{1, 5}, {2, 5}, {3, 5}, {2, 6}, {3, 6}, {3, 7}})
        .Pile({{4, 4}, {4, 5}, {4, 6}});
    TableState& table = rig.Bout(2, 3);
    EventLog log;
    ASSERT_TRUE(Apply(table, Move::Attack(HandCard(table, 2, 1, 4)), Scripted{}.Source(), &log));
    const int attack = table.cardsOnTable.front();
    ASSERT_TRUE(Apply(table, Move::Beat(HandCard(table, 3, 1, 5), attack), Scripted{}.Source(), &log));
    // Nobody can throw in a 2 or 3 of suit 1: the bout is discarded.
    std::vector<int> drawers;
    for (const Event& event : log)
        if (event.kind == EventKind::Drew) drawers.push_back(event.seat);
    EXPECT_EQ(drawers, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(table.Seat(3).CardsOnHands(), 6);
    EXPECT_EQ(table.mover, 3);  // after a discard the old defender attacks
    EXPECT_EQ(table.defender, 1);
}

TEST(End, NobodyLeftHoldingCardsMakesTheDefenderLose) {
    Rig rig(Rules::For(Variant::Transfer, 2, 4));
    rig.Trump(4).Hand(1, {{1, 5}}).Hand(2, {{1, 7}});
    TableState& table = rig.Bout(1, 2);
    ASSERT_TRUE(Apply(table, Move::Attack(table.Seat(1).cards[0]), Scripted{}.Source()));
    ASSERT_TRUE(Apply(table, Move::Beat(table.Seat(2).cards[0], table.cardsOnTable[0]), Scripted{}.Source()));
    EXPECT_TRUE(table.finished);
    EXPECT_EQ(table.winner, 1);
    EXPECT_EQ(table.loser, 2);
    EXPECT_EQ(table.lastTarvik, 2);
}

// Once seat 1 is out, the 50th take in a row (and every one after it) sends the table to the discard
// pile; a bout that ends beaten starts the count again. Each case plays an attack and its answer with
// three seats: seat 2 attacks seat 3, and seat 1 holds `mine`.
TEST(End, OnceThePersonIsOutALongRunOfTakesEndsInTheDiscardPile) {
    struct Case {
        const char* what;
        std::vector<testing::CardAt> mine;
        int before;
        bool beat;
        int after;
        bool discarded;
    };
    const Case cases[] = {
        {"the 49th take goes to the taker", {}, 48, false, 49, false},
        {"the 50th take is discarded", {}, 49, false, 50, true},
        {"and so is every later one", {}, 70, false, 71, true},
        {"while the person holds cards, every take goes to the taker", {{2, 9}}, 70, false, 71, false},
        {"a beaten bout starts the count again", {}, 70, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(Rules::For(Variant::Transfer, 3, 4));
        rig.Trump(4).Hand(1, c.mine).Hand(2, {{1, 5}, {2, 12}}).Hand(3, {{1, 7}, {3, 6}});
        TableState& table = rig.Bout(2, 3);
        table.winner = c.mine.empty() ? 1 : 0;
        table.takesInRow = c.before;
        EventLog log;
        const int attack = HandCard(table, 2, 1, 5);
        ASSERT_TRUE(Apply(table, Move::Attack(attack), Scripted{}.Source(), &log));
        const Move answer = c.beat ? Move::Beat(HandCard(table, 3, 1, 7), attack) : Move::Take();
        ASSERT_TRUE(Apply(table, answer, Scripted{}.Source(), &log));
        EXPECT_TRUE(CardsIntact(table));
        EXPECT_EQ(table.takesInRow, c.after);
        EXPECT_EQ(table.Card(attack).status, c.discarded ? CardStatus::InGraveyard : CardStatus::OnHands);
        EXPECT_EQ(table.Seat(3).CardsOnHands(), c.beat ? 1 : c.discarded ? 2 : 3);
        EXPECT_FALSE(table.finished);
        if (!c.beat) {
            // After any take the seat after the taker attacks.
            EXPECT_EQ(table.mover, c.mine.empty() ? 2 : 1);
        }
    }
}

// Variant 17 without the person: a beaten bout goes to the discard pile, not back into the pile.
TEST(End, Variant17StopsReturningBoutsOnceThePersonIsOut) {
    for (const bool personOut : {false, true}) {
        SCOPED_TRACE(personOut);
        Rig rig(Rules::For(Variant::Tedious, 3, 4));
        if (!personOut) rig.Hand(1, {{2, 9}});
        rig.Trump(4).Hand(2, {{1, 5}, {2, 12}}).Hand(3, {{1, 7}, {3, 6}});
        TableState& table = rig.Bout(2, 3);
        const int attack = HandCard(table, 2, 1, 5);
        ASSERT_TRUE(Apply(table, Move::Attack(attack), Scripted{}.Source()));
        ASSERT_TRUE(Apply(table, Move::Beat(HandCard(table, 3, 1, 7), attack), Scripted{}.Source()));
        EXPECT_TRUE(CardsIntact(table));
        EXPECT_EQ(table.Card(attack).status == CardStatus::InGraveyard, personOut);
    }
}

TEST(Throwing, TheSearchSkipsTheDefenderAndSeatsThatAreDone) {
    Rig rig(Rules::For(Variant::Classic, 4, 4));
    rig.Trump(4)
        .Hand(1, {{1, 5}, {2, 11}})
        .Hand(2, {{1, 9}, {2, 9}})
        .Hand(3, {{3, 5}, {3, 9}})
        .Hand(4, {{2, 5}});
    TableState& table = rig.Bout(1, 2);
    ASSERT_TRUE(Apply(table, Move::Attack(HandCard(table, 1, 1, 5)), Scripted{}.Source()));
    ASSERT_TRUE(
        Apply(table, Move::Beat(HandCard(table, 2, 1, 9), table.cardsOnTable[0]), Scripted{}.Source()));
    // Fives and nines lie on the table; seat 1 has neither, seat 3 has both.
    EXPECT_EQ(table.mover, 3);
    ASSERT_TRUE(Apply(table, Move::Pass(), Scripted{}.Source()));
    EXPECT_EQ(table.mover, 4);  // seat 3 is done; seat 4 holds a five
    ASSERT_TRUE(Apply(table, Move::Pass(), Scripted{}.Source()));
    EXPECT_EQ(table.gameTurn, 3);  // nobody else: discarded, next bout
    EXPECT_EQ(table.mover, 2);

    Rig any(Rules::For(Variant::AnyThrowIn, 2, 4));
    any.Trump(4).Hand(1, {{1, 5}, {2, 11}}).Hand(2, {{1, 9}, {3, 9}});
    TableState& open = any.Bout(1, 2);
    ASSERT_TRUE(Apply(open, Move::Attack(HandCard(open, 1, 1, 5)), Scripted{}.Source()));
    ASSERT_TRUE(Apply(open, Move::Beat(HandCard(open, 2, 1, 9), open.cardsOnTable[0]), Scripted{}.Source()));
    EXPECT_EQ(open.mover, 1);
    EXPECT_TRUE(IsLegal(open, 1, Move::Attack(HandCard(open, 1, 2, 11))));  // a jack on fives and nines
}

TEST(Transfer, OnlyAfterTheFirstBoutOnUnbeatenCardsToAReceiverWithEnoughCards) {
    auto rig = [](int gameTurn, int receiverCards) {
        auto r = std::make_unique<Rig>(Rules::For(Variant::Transfer, 3, 4));
        r->Trump(4).Hand(1, {{1, 5}, {3, 5}, {1, 11}}).Hand(2, {{2, 5}, {1, 12}});
        const std::vector<testing::CardAt> third{{3, 7}, {3, 8}, {3, 9}, {3, 10}};
        for (int i = 0; i < receiverCards; ++i) r->Hand(3, third[static_cast<size_t>(i)]);
        r->Bout(1, 2, gameTurn);
        return r;
    };
    auto five = [](TableState& table, int seat) {
        for (int id : table.Seat(seat).cards)
            if (table.Card(id).value == 5) return id;
        return -1;
    };
    {
        auto r = rig(2, 2);
        TableState& table = r->table;
        ASSERT_TRUE(Apply(table, Move::Attack(five(table, 1)), Scripted{}.Source()));
        EXPECT_TRUE(IsLegal(table, 2, Move::Transfer(five(table, 2))));
        ASSERT_TRUE(Apply(table, Move::Transfer(five(table, 2)), Scripted{}.Source()));
        EXPECT_EQ(table.defender, 3);
        EXPECT_EQ(table.mover, 3);
        EXPECT_EQ(table.attacker, 2);
        EXPECT_EQ(table.globalWhatPlayerIsMakingTurn, 1);
    }
    {
        auto r = rig(1, 4);  // the first bout of a game
        ASSERT_TRUE(Apply(r->table, Move::Attack(five(r->table, 1)), Scripted{}.Source()));
        EXPECT_FALSE(IsLegal(r->table, 2, Move::Transfer(five(r->table, 2))));
    }
    {
        auto r = rig(2, 1);  // the receiver holds fewer than the table cards plus one
        ASSERT_TRUE(Apply(r->table, Move::Attack(five(r->table, 1)), Scripted{}.Source()));
        EXPECT_FALSE(IsLegal(r->table, 2, Move::Transfer(five(r->table, 2))));
    }
    {
        auto r = rig(2, 4);  // once a table card is beaten
        TableState& table = r->table;
        std::vector<int> fives;
        for (int id : table.Seat(1).cards)
            if (table.Card(id).value == 5) fives.push_back(id);
        ASSERT_TRUE(Apply(table, Move::AttackMany(fives), Scripted{}.Source()));
        int attackOfSuit1 = table.cardsOnTable[0];
        for (int id : table.cardsOnTable)
            if (table.Card(id).suit == 1) attackOfSuit1 = id;
        EXPECT_TRUE(IsLegal(table, 2, Move::Transfer(five(table, 2))));
        int ace = -1;
        for (int id : table.Seat(2).cards)
            if (table.Card(id).value == 12) ace = id;
        ASSERT_TRUE(Apply(table, Move::Beat(ace, attackOfSuit1), Scripted{}.Source()));
        ASSERT_EQ(table.mover, 2);
        EXPECT_FALSE(IsLegal(table, 2, Move::Transfer(five(table, 2))));
    }
}

TEST(Take, ThrowInsStopAtTheDefendersHandSize) {
    Rig rig(Rules::For(Variant::Classic, 2, 4));
    rig.Trump(4)
        .Hand(1, {{1, 5}, {2, 5}, {3, 5}, {1, 12}})
        .Hand(2, {{1, 9}, {2, 6}})
        .Pile({{4, 4}, {4, 5}, {4, 6}});
    TableState& table = rig.Bout(1, 2);
    ASSERT_TRUE(Apply(table, Move::Attack(table.Seat(1).cards[0]), Scripted{}.Source()));
    ASSERT_TRUE(Apply(table, Move::Take(), Scripted{}.Source()));
    EXPECT_EQ(table.gameState, GameState::WaitingForAdditionalCardsToGrab);
    EXPECT_EQ(table.mover, 1);
    int another = -1;
    for (int id : table.Seat(1).cards)
        if (table.Card(id).value == 5) another = id;
    ASSERT_TRUE(Apply(table, Move::Attack(another), Scripted{}.Source()));
    // Two unbeaten cards now equal the defender's two cards: it takes at once.
    EXPECT_EQ(table.Seat(2).CardsOnHands(), 4);
    EXPECT_EQ(table.mover, 1);  // the seat after the taker attacks
    EXPECT_EQ(table.defender, 2);
    EXPECT_EQ(table.Seat(1).CardsOnHands(), 5);
}

TEST(Take, InVariant13TheTakerAttacksNext) {
    struct Case {
        const char* what;
        int seats;
        bool thirdSeatHolds, pileLeft;
        int mover, defender;
    };
    const Case cases[] = {
        {"three seats hold cards", 3, true, false, 2, 3},
        {"a two-seat game with the pile left after the refill", 2, false, true, 2, 1},
        {"two seats hold cards, the pile empty", 3, false, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(Rules::For(Variant::TakerAttacks, c.seats, 4));
        rig.Trump(4).Hand(1, {{1, 5}, {2, 12}}).Hand(2, {{2, 6}, {3, 6}});
        if (c.thirdSeatHolds) rig.Hand(3, {{3, 7}, {3, 8}});
        if (c.pileLeft)
            rig.Pile({{3, 9}, {3, 10}, {3, 11}, {3, 12}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}});
        TableState& table = rig.Bout(1, 2);
        ASSERT_TRUE(Apply(table, Move::Attack(table.Seat(1).cards[0]), Scripted{}.Source()));
        ASSERT_TRUE(Apply(table, Move::Take(), Scripted{}.Source()));
        EXPECT_EQ(table.mover, c.mover);
        EXPECT_EQ(table.defender, c.defender);
    }
}

// Two bots left in variant 13 with three sixes between them: the taker attacks with a six, the other
// transfers it back and takes, and so on. With the person out, the long run of takes ends the game.
TEST(Take, Variant13TwoBotsPassingTheSixesToAndFroEndOnceThePersonIsOut) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        Rig rig(Rules::For(Variant::TakerAttacks, 4, 3));
        rig.Trump(4).Hand(2, {{1, 10}, {1, 11}}).Hand(4, {{3, 4}, {2, 11}, {1, 4}, {1, 12}, {4, 4}, {4, 11}});
        TableState& table = rig.Bout(4, 2, 40);
        table.winner = 1;
        Seeded rng(seed);
        for (int moves = 0; moves < 3000 && !table.finished; ++moves) {
            const std::optional<Move> move = BotMove(table, rng.Source());
            ASSERT_TRUE(move);
            ASSERT_TRUE(Apply(table, *move, rng.Source()));
        }
        EXPECT_TRUE(table.finished);
        EXPECT_TRUE(CardsIntact(table));
    }
}

TEST(Refill, Variant15RefillsOnlyEmptyHands) {
    Rig rig(Rules::For(Variant::EmptyRefill, 2, 4));
    rig.Trump(4).Hand(1, {{1, 5}, {2, 12}}).Hand(2, {{1, 7}}).Pile({{4, 4}, {4, 5}, {4, 6}, {3, 4}});
    TableState& table = rig.Bout(1, 2);
    ASSERT_TRUE(Apply(table, Move::Attack(HandCard(table, 1, 1, 5)), Scripted{}.Source()));
    ASSERT_TRUE(Apply(table, Move::Beat(table.Seat(2).cards[0], table.cardsOnTable[0]), Scripted{}.Source()));
    EXPECT_EQ(table.Seat(1).CardsOnHands(), 1);  // one card left: nothing drawn
    EXPECT_EQ(table.Seat(2).CardsOnHands(), 4);  // empty: refilled from what is left
}

TEST(Variant17, ASeatThatLaysItsLastCardWinsAndLeaves) {
    Rig rig(Rules::For(Variant::Tedious, 3, 4));
    rig.Trump(4).Hand(1, {{3, 9}, {2, 7}}).Hand(2, {{1, 7}, {2, 6}}).Hand(3, {{3, 8}}).Pile({{4, 4}, {4, 5}});
    TableState& table = rig.Bout(3, 1);
    ASSERT_TRUE(Apply(table, Move::Attack(table.Seat(3).cards[0]), Scripted{}.Source()));
    EXPECT_EQ(table.winner, 3);
    EXPECT_FALSE(table.Seat(3).isActive);
    ASSERT_TRUE(
        Apply(table, Move::Beat(HandCard(table, 1, 3, 9), table.cardsOnTable[0]), Scripted{}.Source()));
    // The beaten pair went back into the pile; seat 3 draws nothing.
    EXPECT_TRUE(table.Seat(3).cards.empty());
    EXPECT_TRUE(CardsIntact(table));
    EXPECT_EQ(table.Seat(2).CardsOnHands(), 6);  // the pile of 2 + 2 returned went to seat 2
    EXPECT_TRUE(table.deck.pile.empty());
    EXPECT_EQ(table.cardsSentToGraveyard, 2);
}

TEST(Variant11, AWinnerWhoDrawsAgainIsNoLongerTheWinner) {
    Rig rig(Rules::For(Variant::Returning, 3, 4));
    rig.Trump(4)
        .Hand(1, {{1, 5}, {2, 8}, {2, 9}, {2, 10}, {2, 11}, {2, 12}, {3, 12}})
        .Hand(2, {{1, 7}, {1, 8}});
    TableState& table = rig.Bout(1, 2);
    table.winner = 3;  // seat 3 ran out earlier with the pile empty
    table.cardsSentToGraveyard = 1;
    Seeded rng(1);
    ASSERT_TRUE(Apply(table, Move::Attack(HandCard(table, 1, 1, 5)), rng.Source()));
    int beater = -1;
    for (int id : table.Seat(2).cards)
        if (table.Card(id).value == 7) beater = id;
    ASSERT_TRUE(Apply(table, Move::Beat(beater, table.cardsOnTable[0]), rng.Source()));
    // The second discarded bout goes back into the pile and seat 3 draws it.
    ASSERT_EQ(table.Seat(3).CardsOnHands(), 2);
    EXPECT_EQ(table.winner, 0);
    PlayOut(table, rng);
    ASSERT_TRUE(table.finished);
    EXPECT_NE(table.winner, table.loser);
    EXPECT_TRUE(table.Seat(table.winner).cards.empty());
}

TEST(Trumps, HiddenCardAndShiftingTrump) {
    Rig hidden(Rules::For(Variant::HiddenTrump, 2, 4));
    hidden.Trump(4)
        .Hand(1, {{1, 5}, {1, 6}})
        .Hand(2, {{1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}})
        .Pile({{2, 4}});
    TableState& table = hidden.Bout(1, 2);
    table.Card(table.deck.pile.back()).nextSuitForHiddenTarvik = true;
    ASSERT_TRUE(Apply(table, Move::Attack(HandCard(table, 1, 1, 5)), Scripted{}.Source()));
    ASSERT_TRUE(
        Apply(table, Move::Beat(HandCard(table, 2, 1, 7), table.cardsOnTable[0]), Scripted{}.Source()));
    EXPECT_EQ(table.deck.trump, 2);

    Rig shifting(Rules::For(Variant::ShiftingTrump, 2, 4));
    shifting.Trump(4)
        .Hand(1, {{1, 5}, {1, 6}, {2, 9}, {2, 10}, {2, 11}, {2, 12}})
        .Hand(2, {{1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}})
        .Pile({{2, 4}, {3, 4}, {3, 5}});
    TableState& shift = shifting.Bout(1, 2);
    ASSERT_TRUE(Apply(shift, Move::Attack(HandCard(shift, 1, 1, 5)), Scripted{}.Source()));
    ASSERT_TRUE(
        Apply(shift, Move::Beat(HandCard(shift, 2, 1, 7), shift.cardsOnTable[0]), Scripted{}.Source()));
    EXPECT_EQ(shift.deck.trump, 3);  // each seat drew one card; the top card left sets the trump
}

TEST(OpenTop, TheTopCardLeavesThePileExactlyWhenLaid) {
    {
        // Seat 1 transfers with the open top card (a seven) dropped on empty table space.
        Rig rig(Rules::For(Variant::OpenTop, 3, 4));
        rig.Trump(4)
            .Hand(1, {{1, 5}, {2, 12}})
            .Hand(2, {{3, 9}, {2, 6}})
            .Hand(3, {{3, 7}, {3, 8}})
            .Pile({{2, 7}, {4, 4}});
        TableState& table = rig.Bout(3, 1);
        ASSERT_TRUE(Apply(table, Move::Attack(table.Seat(3).cards[0]), Scripted{}.Source()));
        const int top = OpenTopCard(table);
        ASSERT_TRUE(Apply(table, Move::Transfer(top), Scripted{}.Source()));
        EXPECT_FALSE(InPile(table, top));
        EXPECT_EQ(table.deck.pile.size(), 1u);
        EXPECT_EQ(table.defender, 2);
        EXPECT_TRUE(CardsIntact(table));
    }
    {
        // A bot's only transfer card is the top card, and the receiver is short: the transfer is
        // refused and the card stays on the pile.
        Rig rig(Rules::For(Variant::OpenTop, 3, 4));
        rig.Trump(4)
            .Hand(1, {{1, 5}, {2, 12}})
            .Hand(2, {{3, 9}, {2, 6}})
            .Hand(3, {{3, 7}})
            .Pile({{2, 5}, {4, 4}});
        TableState& table = rig.Bout(1, 2);
        ASSERT_TRUE(Apply(table, Move::Attack(table.Seat(1).cards[1]), Scripted{}.Source()));
        ASSERT_EQ(table.Card(table.cardsOnTable[0]).value, 5);
        const int top = OpenTopCard(table);
        Seeded rng(2);
        const auto move = BotMove(table, rng.Source());
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->kind, MoveKind::Take);
        ASSERT_TRUE(Apply(table, *move, rng.Source()));
        EXPECT_TRUE(CardsIntact(table));
        EXPECT_EQ(table.Card(top).player, 1);  // it was still the pile's top when seat 1 refilled
    }
    {
        // While a bot defends the person may play neither the top card nor a hand card.
        Rig rig(Rules::For(Variant::OpenTop, 3, 4));
        rig.Trump(4)
            .Hand(1, {{1, 5}, {1, 12}})
            .Hand(2, {{3, 9}, {2, 6}})
            .Hand(3, {{3, 7}})
            .Pile({{4, 4}, {2, 5}});
        TableState& table = rig.Bout(1, 2);
        ASSERT_TRUE(Apply(table, Move::Attack(table.Seat(1).cards[0]), Scripted{}.Source()));
        ASSERT_EQ(table.mover, 2);
        const int attack = table.cardsOnTable[0];
        EXPECT_FALSE(IsLegal(table, 1, Move::Beat(OpenTopCard(table), attack)));
        EXPECT_FALSE(IsLegal(table, 1, Move::Beat(table.Seat(1).cards[0], attack)));
        EXPECT_TRUE(IsLegal(table, 2, Move::Beat(OpenTopCard(table), attack)));
        // Attacks never use the open card.
        table.gameState = GameState::PlayerAttackerTurn;
        table.mover = 1;
        EXPECT_FALSE(IsLegal(table, 1, Move::Attack(OpenTopCard(table))));
    }
}

}  // namespace
}  // namespace tarvik
