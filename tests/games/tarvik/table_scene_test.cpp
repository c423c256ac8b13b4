// The card table scene: whole games, the person's input refusing what it must, the windows answering
// once, the result booked for the person's seat, and names shown as typed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include <glm/geometric.hpp>

#include "core/companions/companion_view.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/game_over_window.h"
#include "games/tarvik/table_widgets.h"
#include "games/tarvik/table_windows.h"
#include "table_scene_fixture.h"

namespace tarvik::testing {
namespace {

// Plays the card table in a headless world and checks the rule state, the scene's views and the
// booked result against each other. Most tests build a TableScene, whose constructor loads the
// scene and runs two frames; they then step frames until the state they need turns up, and tests
// that search over seeds or steps fail if it never does. Direct access to the world or the table
// sits under an engine::World::Scope, while PlayToEnd and UntilPersonMoves open their own. Rule
// seats count from 1 but table->seats from 0, and gm.cards is indexed by card id.
TEST(TableScene, GamesEndAndTheSeriesGoesOnWithTheResultBookedForTheSeat) {
    // With two seats the person either wins or loses; with four it can also be neither, which is
    // the only way to the neutral booking.
    for (int seats : {2, 4}) {
        TableScene scene(1, seats);
        scene.PlayToEnd();
        ASSERT_EQ(scene.gamesOver, 1) << seats << " seats";
        EXPECT_EQ(scene.movesAfterEnd, 0);
        engine::World::Scope scope(scene.world);
        const TableState& state = scene.table->table;
        // The person has no account (id 0, like every bot): only the seat says who won.
        EXPECT_EQ(scene.Host().person.id, 0);
        // Worked out before ContinueGame, because the same table state is reused for the next
        // game. With four seats, winner 3 and loser 2 give SingleNeutral; winner 3 and loser 1
        // give SingleLose.
        const Booking expected = state.winner == 1  ? Booking::SingleWon
                                 : state.loser == 1 ? Booking::SingleLose
                                                    : Booking::SingleNeutral;
        // Exactly one booking per finished game; the ASSERT also keeps back() off an empty list.
        ASSERT_EQ(scene.Book().bookings.size(), 1u);
        EXPECT_EQ(scene.Book().bookings.back(), expected);
        auto* window = scene.Window("GameOverWindow");
        ASSERT_NE(window, nullptr);
        window->Get<GameOverWindow>()->ContinueGame();
        scene.Frames(2);
        // The round counter goes on in the same table, so the window's button continues the series
        // and does not start a fresh one.
        EXPECT_EQ(scene.table->table.gameRound, 2);
        EXPECT_FALSE(scene.table->table.finished);
    }
}

// The rules name a winner for every game they end; a result that came without one must not turn the
// losing person into the winner.
TEST(TableScene, AResultWithoutAWinnerIsNeverThePersonsWin) {
    // PlayToEnd cannot be used here: the result has to be overwritten between the move that ends
    // the game and the moment the table reports the end.
    TableScene scene(1, 2);
    // The cap is 120000 frames, or 4000 virtual seconds, the same as PlayToEnd's default.
    for (int frame = 0; frame < 30 * 4000 && scene.gamesOver == 0; ++frame) {
        engine::World::Scope scope(scene.world);
        TableState& state = scene.table->table;
        // After the finishing move one frame runs before this branch is reached, and it then
        // repeats each frame until gamesOver rises. The test therefore depends on the table
        // waiting longer than a frame between finishing and reporting.
        if (state.finished) {
            // Seats start at 1, so 0 names nobody. The person's account id is 0 as well, so
            // comparing ids instead of seats would take this for the person's win.
            state.winner = 0;
            state.loser = 1;
        } else if (scene.Settled()) {
            // Takes are avoided as in PlayToEnd, so that the game comes to an end within the frame
            // cap.
            const auto legal = LegalMoves(state);
            const auto kept = std::find_if(legal.begin(), legal.end(),
                                           [](const Move& m) { return m.kind != MoveKind::Take; });
            scene.table->PlayMove(kept != legal.end() ? *kept : legal.back());
        }
        scene.Frames(1);
    }
    ASSERT_EQ(scene.gamesOver, 1);
    engine::World::Scope scope(scene.world);
    ASSERT_EQ(scene.Book().bookings.size(), 1u);
    EXPECT_EQ(scene.Book().bookings.back(), Booking::SingleLose);
}

TEST(TableScene, HiddenTrumpVariantRaisesNoBoutAfterTheEnd) {
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        TableScene scene(static_cast<int>(Variant::HiddenTrump), 3, 2, seed);
        scene.PlayToEnd();
        ASSERT_EQ(scene.gamesOver, 1) << "seed " << seed;
        // PlayToEnd returns as soon as the end is reported. These 120 frames, 4 virtual seconds,
        // give anything still scheduled the time to fire before the counters are read again.
        scene.Frames(120);
        EXPECT_EQ(scene.gamesOver, 1);
        EXPECT_EQ(scene.movesAfterEnd, 0);
        EXPECT_EQ(scene.Book().bookings.size(), 1u);
    }
}

TEST(TableScene, OnlyThePersonsOwnCardsMoveAndOnlyOnItsTurn) {
    TableScene scene(static_cast<int>(Variant::OpenTop), 2, 4, 5);
    // Play until a bot defends with the pile's top card open.
    bool checked = false;
    for (int step = 0; step < 20000 && !checked && scene.gamesOver == 0; ++step) {
        engine::World::Scope scope(scene.world);
        GameManager& gm = *scene.table;
        const TableState& state = gm.table;
        const int top = OpenTopCard(state);
        // Waiting for an idle table matters: while a move is being shown, moves are refused
        // anyway, and the refusals below would say nothing about turn or ownership.
        if (!gm.Busy() && state.gameState == GameState::PlayerDefenderTurn && state.mover == 2 && top >= 0) {
            EXPECT_FALSE(gm.CanDrag(top));
            // The drop point is the middle of the table, where a card would be played, so the
            // position cannot be the cause of the refusal.
            EXPECT_EQ(gm.DropCard(top, gm.TableCardLayer()->Position()), DropResult::Refused);
            for (int id : state.Seat(1).cards)
                EXPECT_EQ(gm.DropCard(id, gm.TableCardLayer()->Position()), DropResult::Refused);
            // The bot's cards stay fixed even though it is the bot's turn: dragging belongs to the
            // person's seat alone.
            for (int id : state.Seat(2).cards) EXPECT_FALSE(gm.CanDrag(id));
            checked = true;
        }
        if (scene.Settled()) {
            auto legal = LegalMoves(state);
            // The step number spreads the choice over the legal moves, takes included: step 7 with
            // three moves plays index 1. This leads to more varied positions than always playing
            // the first one.
            gm.PlayMove(legal.at(static_cast<size_t>(step) % legal.size()));
        }
        scene.Frames(1);
    }
    // Without this check a run that never met the wanted position would pass having tested
    // nothing.
    EXPECT_TRUE(checked) << "games over: " << scene.gamesOver;
}

TEST(TableScene, ASecondPressWhileAMoveIsShownDoesNotMoveTwice) {
    TableScene scene(static_cast<int>(Variant::Classic), 2, 4, 9);
    for (int step = 0; step < 20000 && scene.gamesOver == 0; ++step) {
        engine::World::Scope scope(scene.world);
        GameManager& gm = *scene.table;
        if (scene.Settled()) {
            // Only pass and take have buttons that can be pressed twice, so other turns are played
            // through until one of the two is legal.
            if (IsLegal(gm.table, 1, Move::Pass()) || IsLegal(gm.table, 1, Move::Take())) {
                const int before = scene.moves;
                // Fixed before the first press, since that press changes the state and asking
                // again could send the second press to the other button.
                const bool pass = IsLegal(gm.table, 1, Move::Pass());
                for (int press = 0; press < 2; ++press) pass ? gm.IamDone() : gm.GiveMeMoreCardsToGrab();
                // Whoever is to move now, no move is taken while the first one is still shown.
                ASSERT_TRUE(gm.Busy());
                // The legal moves are read from the state after the first press, so they are valid
                // by the rules; only the table being busy can refuse them.
                for (const Move& move : LegalMoves(gm.table)) EXPECT_FALSE(gm.PlayMove(move));
                EXPECT_EQ(scene.moves, before + 1);
                return;
            }
            gm.PlayMove(LegalMoves(gm.table).back());
        }
        scene.Frames(1);
    }
    // Reached when the game ends or the steps run out before a pass or take was on offer.
    FAIL() << "the person never could pass or take";
}

TEST(TableScene, ClosingTheTransferWindowGivesTheCardBack) {
    // Find a bout where the person can both beat and pass on with one card.
    for (std::uint64_t seed = 1; seed < 40; ++seed) {
        // Every seed gets a scene of its own, and with it a new deal; a game that ends without the
        // wanted position just moves the search on.
        TableScene scene(static_cast<int>(Variant::Transfer), 3, 4, seed);
        for (int step = 0; step < 6000 && scene.gamesOver == 0; ++step) {
            engine::World::Scope scope(scene.world);
            GameManager& gm = *scene.table;
            if (scene.Settled()) {
                const TableState& state = gm.table;
                for (int id : state.Seat(1).cards) {
                    for (int target : state.cardsOnTable) {
                        // The same card must be able to beat this very target and also be
                        // transferred. Only then does dropping it on the target have two meanings
                        // and need a question.
                        if (!IsLegal(state, 1, Move::Beat(id, target)) ||
                            !IsLegal(state, 1, Move::Transfer(id)))
                            continue;
                        auto* onto = &gm.cards.at(static_cast<size_t>(target))->Owner();
                        // Pending means the drop was neither refused nor played: the move waits
                        // for the answer given in the window.
                        EXPECT_EQ(gm.DropCard(id, onto->Position()), DropResult::Pending);
                        scene.Frames(1);
                        auto* window = scene.Window("TransferWindow");
                        ASSERT_NE(window, nullptr);
                        // The open question blocks the person's turn, so no second card can be
                        // played behind the window.
                        EXPECT_FALSE(gm.PersonToMove());
                        const int before = scene.moves;
                        window->Get<TransferWindow>()->Close();
                        // Twenty frames, two thirds of a virtual second, leave time for the card
                        // to go back to the hand.
                        scene.Frames(20);
                        EXPECT_EQ(scene.moves, before);
                        EXPECT_TRUE(gm.PersonToMove());
                        // Checking the parent proves that the card is in the hand's layer again
                        // and not merely drawn near it.
                        EXPECT_EQ(gm.cards.at(static_cast<size_t>(id))->Owner().Parent(), gm.CardLayer());
                        return;
                    }
                }
                // No double choice in this position, so the last legal move is played to reach
                // another one.
                gm.PlayMove(LegalMoves(state).back());
            }
            scene.Frames(1);
        }
    }
    FAIL() << "no bout offered both a beat and a transfer";
}

TEST(TableScene, NamesAreShownAsTyped) {
    // The world is built by hand because the name has to be in the host before the scene loads and
    // no game needs to be played.
    engine::headless::HeadlessPorts ports;
    engine::World world(ports.Make(), 1);
    RegisterCardTableScenes(world);
    {
        engine::World::Scope scope(world);
        LocalTableHostOf(world).person.name = "<color=#FF0000>Eve</color>";
        LocalTableHostOf(world).person.level = 7;
        world.LoadScene("SinglePlayer");
    }
    world.Step(1.0 / 30);
    engine::World::Scope scope(world);
    auto* name = world.Find("Player1")->FindPath("Username")->Get<engine::Label>();
    // The typed tags must come out escaped, as plain characters, while the colour tag around the
    // level is the table's own markup and stays live.
    EXPECT_EQ(name->Text(),
              engine::Label::Escape("<color=#FF0000>Eve</color>") + " <color=#FFC000>[7]</color>");
}

TEST(TableScene, PersonsRingRefillsOfflineAndColoursRunGreenToRed) {
    engine::headless::HeadlessPorts ports;
    engine::World world(ports.Make(), 1);
    engine::World::Scope scope(world);
    auto& o = world.CreateRoot("ring");
    auto& image = o.Add<engine::Image>("kit/circle");
    auto& ring = o.Add<TimerFiller>();
    ring.image = &image;
    // Adds up the differences of the three colour channels and leaves alpha out.
    auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 1e-5f;
    };
    EXPECT_TRUE(near(ring.ColourFor(1), ring.green));
    // Yellow sits exactly halfway: the fill runs from green at 1 through yellow at 0.5 to red at
    // 0.
    EXPECT_TRUE(near(ring.ColourFor(0.5f), ring.yellow));
    EXPECT_TRUE(near(ring.ColourFor(0), ring.red));
    ring.totalTime = 1;
    ring.StartTimer(1);
    // 200 steps of 1/30 come to about 6.7 virtual seconds, far beyond a total time of 1. A ring
    // started for seat 1 must still run by then, so it has refilled.
    for (int i = 0; i < 200; ++i) world.Step(1.0 / 30);
    EXPECT_TRUE(ring.Running());
    ring.StartTimer(2);
    // The same stretch for seat 2 must end the ring with nothing left, which shows that refilling
    // is limited to the person's seat.
    for (int i = 0; i < 200; ++i) world.Step(1.0 / 30);
    EXPECT_FALSE(ring.Running());
    EXPECT_LE(ring.Fill(), 0);
}

TEST(TableScene, CountersHideWhenEmptyAndComeBackWithTheNextDeal) {
    TableScene scene(1, 2);
    scene.PlayToEnd();
    ASSERT_EQ(scene.gamesOver, 1);
    engine::World::Scope scope(scene.world);
    auto* canvas = scene.table->Canvas();
    auto* pileLabel = canvas->FindChild("Cards Left")->Get<engine::Label>();
    // The winner's hand is empty at the end, so its counter is one that must be hidden. The seat
    // is kept as a plain number because the next game replaces the result; seat 1 stands in if no
    // winner is named.
    const int winner = scene.table->table.winner != 0 ? scene.table->table.winner : 1;
    auto* seatBadge = canvas->FindChild("Cards Left Player Layer");
    ASSERT_NE(seatBadge, nullptr);
    // Searches the badges afresh on every call and gives null when no badge carries the seat,
    // hence the ASSERT before the first use.
    auto counterOf = [&](int seat) -> CardsLeftPlayer* {
        std::vector<CardsLeftPlayer*> all;
        seatBadge->GetAllInChildren(all);
        for (auto* c : all)
            if (c->playerID == seat) return c;
        return nullptr;
    };
    ASSERT_NE(counterOf(winner), nullptr);
    EXPECT_FALSE(pileLabel->Enabled());  // the pile is gone
    EXPECT_FALSE(counterOf(winner)->label->Enabled());
    scene.Window("GameOverWindow")->Get<GameOverWindow>()->ContinueGame();
    // 240 frames, 8 virtual seconds, so that the counters are compared with the state after the
    // cards have been handed out.
    scene.Frames(30 * 8);  // the deal
    ASSERT_GT(scene.table->table.deck.pile.size(), 1u);
    EXPECT_TRUE(pileLabel->Enabled());
    // Compared with the live pile and not with a fixed number, so the check holds however many
    // cards the deal has taken.
    EXPECT_EQ(pileLabel->Text(), std::to_string(scene.table->table.deck.pile.size()));
    EXPECT_TRUE(counterOf(winner)->label->Enabled());
    EXPECT_EQ(counterOf(winner)->label->Text(),
              std::to_string(scene.table->table.Seat(winner).CardsOnHands()));
}

TEST(TableScene, ThePersonsCompanionSitsAtTheSeatThroughItsModel) {
    const char* assets = std::getenv("TARVIK_ASSETS");
    // A missing asset path fails the test instead of skipping it; the companion's model is loaded
    // from there.
    ASSERT_NE(assets, nullptr);
    // The person brings the cat; the table seats it before the first deal.
    TableScene scene(1, 2, 4, 3, {1280, 720}, [assets](engine::World& w) {
        // This runs before the scene loads, so the template and the person's choice are in place
        // when the table seats its companions.
        RegisterCompanionTemplates(w, assets);
        LocalTableHostOf(w).person.companion = "Cat";
    });
    engine::World::Scope scope(scene.world);
    const SeatInfo& me = scene.table->seats[0];
    ASSERT_TRUE(me.companionIsActive);
    ASSERT_NE(me.companion, nullptr);
    auto& model = me.companion->Owner();
    EXPECT_EQ(model.Get<CompanionView>()->ModelName(), "Cat");
    EXPECT_EQ(model.Get<CompanionView>()->ActiveCamera(), std::string(kCameraGameRight));
    // The cup and the cookie of the canvas stay switched off while the companion is seated.
    EXPECT_FALSE(scene.table->Canvas()->FindChild("Cup")->ActiveSelf());
    EXPECT_FALSE(scene.table->Canvas()->FindChild("Cookie")->ActiveSelf());
    // A tap on the person's companion is joy; a take makes it sad.
    auto* place = me.basePlayerObject->FindChild("Companion");
    engine::Vec2 c[4];
    place->WorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle of the companion's
    // place, wherever the layout puts it.
    scene.world.Input().PointerDown((c[0] + c[2]) * 0.5f);
    scene.world.Input().PointerUp((c[0] + c[2]) * 0.5f);
    scene.Frames(1);
    EXPECT_EQ(model.Get<CompanionView>()->State(), CompanionState::Joy);
    // Calls the table's own animation entry directly instead of playing a take; the state must
    // change at once, with no frame in between.
    scene.table->ChangeCompanionAnimation(1, static_cast<int>(CompanionHandler::AnimationType::Sad), 0);
    EXPECT_EQ(model.Get<CompanionView>()->State(), CompanionState::Sad);
}

TEST(TableScene, ABotPhraseDrawsItsTextOnlyWhenPhrasesAreOn) {
    TableScene scene(1, 2);
    engine::World::Scope scope(scene.world);
    Chat* bubble = scene.table->seats[1].chatBubble.Get();
    ASSERT_NE(bubble, nullptr);
    // Each case also fixes how many random numbers the call uses. One is drawn whether or not
    // phrases are on, and a second only when a phrase is really shown, so switching phrases off
    // still costs the chance draw.
    struct Case {
        bool phrasesOn;
        int percent;
        bool shown;
        int draws;  // from the table's generator
    } cases[] = {{false, 100, false, 1}, {true, 100, true, 2}, {true, 0, false, 1}};
    for (const Case& c : cases) {
        // Hides what an earlier case left on show; otherwise Shown() could be true without this
        // call having done anything.
        bubble->Disable();
        scene.table->botReplicas = c.phrasesOn;
        scene.world.Rand().Seed(9);
        EXPECT_EQ(scene.table->ShowBotPhrase(2, c.percent, {4, 7}), c.shown);
        EXPECT_EQ(bubble->Shown(), c.shown);
        // A second generator with the same seed is moved on by the expected draws. If the next
        // numbers agree, the table drew just as many: with phrases on at 100 percent, both then
        // give their third number.
        engine::Random expected(9);
        for (int i = 0; i < c.draws; ++i) expected.Next();
        EXPECT_EQ(scene.world.Rand().Next(), expected.Next())
            << "phrases " << c.phrasesOn << ", " << c.percent;
    }
}

// A first attack of four or more cards lies in the six zones at the small scale, all of it, and each card
// that beats one of them lies over its own attack card.
TEST(TableScene, AFirstAttackOfFourCardsLiesInTheZonesAndIsBeatenInPlace) {
    int attacks = 0;
    for (std::uint64_t seed = 1; seed <= 120 && attacks == 0; ++seed) {
        TableScene scene(static_cast<int>(Variant::Big), 2, 4, seed);
        // Seeds where the person never gets a settled turn are skipped. Seeds where the person has
        // no attack of four or more cards are passed over below.
        if (!scene.UntilPersonMoves()) continue;
        engine::World::Scope scope(scene.world);
        GameManager& gm = *scene.table;
        std::optional<Move> many;
        // The last fitting attack wins, as each match overwrites the one before it.
        for (const Move& move : LegalMoves(gm.table))
            if (move.kind == MoveKind::Attack && move.cards.size() >= 4) many = move;
        if (!many) continue;
        ++attacks;
        ASSERT_TRUE(gm.PlayMove(*many));
        bool beaten = false;
        for (int frame = 0; frame < 600 && !beaten; ++frame) {
            scene.Frames(1);
            // Places are compared only when nothing is shown or flying, since a card in mid-flight
            // lies in no zone.
            bool still = !gm.Busy();
            for (const auto& card : gm.cards) still = still && !card->Flying();
            if (!still) continue;
            const TableState& state = gm.table;
            for (int id : state.cardsOnTable) {
                const auto& object = gm.cards.at(static_cast<size_t>(id))->Owner();
                EXPECT_NEAR(object.localScale.x, gm.ingameCardScale, 0.01f) << "seed " << seed;
                engine::Vec2 zone;
                float scale = 0;
                // Gives the zone's middle and the scale for the card's slot. A beating card is
                // expected at that same place, shifted by the offset for this scale.
                gm.SlotPlace(state.Card(id).tableSlot, true, zone, scale);
                if (state.Card(id).cardType == CardType::Defender) {
                    zone += GameManager::BeaterOffset(scale);
                    // Ends the frame loop, but only after the remaining cards on the table have
                    // been checked too.
                    beaten = true;
                }
                EXPECT_LT(glm::length(object.LocalPosition() - zone), 0.5f) << "seed " << seed;
            }
            // Stops when the cards have left the table or the turn is back with the person, as the
            // bot will then beat nothing more by itself.
            if (state.cardsOnTable.empty() || state.mover == 1) break;
        }
    }
    // The search stops at the first suitable attack, so a 0 here means that none of the 120 seeds
    // offered one.
    EXPECT_EQ(attacks, 1);
}

// A card dealt from beyond the visible stack first lies on the stack's top card, so it leaves the pile
// from where the person sees the pile, not from above or inside it.
TEST(TableScene, ACardDealtFromBeyondTheStackLeavesFromTheStacksTopCard) {
    TableScene scene(static_cast<int>(Variant::Transfer), 2);
    engine::World::Scope scope(scene.world);
    GameManager& gm = *scene.table;
    // Takes the first card in pile order that lies at the deck's place and is not the suit card.
    // It must be found before the frames below, while the pile is still undealt.
    int stackTop = -1;
    for (int id : gm.table.deck.pile)
        if (gm.table.Card(id).locatedAtDeckPlacer && !gm.table.Card(id).suitCardInDeck) {
            stackTop = id;
            break;
        }
    ASSERT_GE(stackTop, 0);
    // Copied by value, so later movement of the card does not shift the reference point.
    const engine::Vec2 top = gm.cards.at(static_cast<size_t>(stackTop))->Owner().Position();
    std::vector<bool> checked(gm.cards.size(), false);
    int dealt = 0;
    for (int frame = 0; frame < 30 * 4; ++frame) {
        for (const auto& view : gm.cards) {
            // Each card is judged once, at its first flight; later flights, such as from the hand
            // to the table, start elsewhere.
            if (checked.at(static_cast<size_t>(view->id)) || view->FlightsStarted() == 0) continue;
            checked.at(static_cast<size_t>(view->id)) = true;
            // Cards that fly without ending up in a hand are no part of the deal and are not
            // counted.
            if (gm.table.Card(view->id).status != CardStatus::OnHands) continue;
            ++dealt;
            EXPECT_LT(glm::length(view->FlightStart() - top), 0.5f)
                << "card " << view->Owner().Name() << " leaves from " << view->FlightStart().x << ","
                << view->FlightStart().y << ", the stack's top card lies at " << top.x << "," << top.y;
        }
        scene.Frames(1);
    }
    // Two seats get twelve cards in all. The count proves that the distance check ran for the
    // whole deal and not just for a few cards.
    EXPECT_EQ(dealt, 12);
    // The pile's counter stays clear of the stack's top card.
    engine::Vec2 card[4], counter[4];
    gm.cards.at(static_cast<size_t>(stackTop))->Owner().WorldCorners(card);
    gm.Canvas()->FindChild("Cards Left")->WorldCorners(counter);
    // The highest of all four corners is used, so the check holds even if the card lies turned.
    // The counter's lowest corner must not be below it.
    const float cardTop = std::max({card[0].y, card[1].y, card[2].y, card[3].y});
    EXPECT_GE(std::min({counter[0].y, counter[1].y, counter[2].y, counter[3].y}), cardTop);
}

// Gadget 4 turns the pile's top card up where the person sees it, whole on the screen and on top of the
// pile, at once and again after each refill.
TEST(TableScene, TheGadgetsOpenTopCardLiesWholeOnThePile) {
    TableScene scene(static_cast<int>(Variant::Transfer), 2);
    ASSERT_TRUE(scene.UntilPersonMoves());
    // The last top card is remembered so that only a new one is checked and counted; a turn
    // without a refill adds nothing.
    int shown = 0, lastTop = -1;
    auto expectOpenOnPile = [&] {
        engine::World::Scope scope(scene.world);
        GameManager& gm = *scene.table;
        // With fewer than two cards left in the pile there is nothing to check. The front of the
        // pile is its top card.
        if (gm.table.deck.pile.size() < 2 || gm.table.deck.pile.front() == lastTop) return;
        lastTop = gm.table.deck.pile.front();
        ++shown;
        const auto& view = gm.cards.at(static_cast<size_t>(lastTop));
        EXPECT_TRUE(view->opened);
        engine::Vec2 c[4];
        view->Owner().WorldCorners(c);
        const engine::Vec2 size = scene.world.ScreenSize();
        for (const engine::Vec2& p : c) {
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x, size.x);
            EXPECT_LE(p.y, size.y);
        }
        auto* deckPlacer = gm.Canvas()->FindChild("Deck Placer");
        EXPECT_LT(glm::length(view->Owner().Position() - deckPlacer->Position()), 20.f);
        const engine::Vec2 middle = (c[0] + c[2]) * 0.5f;
        // Hit testing finds what lies uppermost at the card's middle. It must be the card or a
        // part of it, so a card that is open but covered fails here.
        auto* hit = scene.world.Input().HitTest(middle);
        EXPECT_TRUE(hit && (hit == &view->Owner() || hit->IsDescendantOf(view->Owner())));
    };
    {
        engine::World::Scope scope(scene.world);
        scene.table->UseGadget(4);
    }
    // Checked without running a frame first: the gadget has to turn the card at once.
    expectOpenOnPile();
    // Up to 40 moves are played to see three different top cards: the first from the gadget
    // itself, the others after refills.
    for (int move = 0; move < 40 && shown < 3; ++move) {
        {
            engine::World::Scope scope(scene.world);
            const auto legal = LegalMoves(scene.table->table);
            ASSERT_FALSE(legal.empty());
            const auto kept = std::find_if(legal.begin(), legal.end(),
                                           [](const Move& m) { return m.kind != MoveKind::Take; });
            scene.table->PlayMove(kept != legal.end() ? *kept : legal.back());
        }
        // Waiting for a settled turn lets the refill land before the new top card is measured. If
        // the game ends first, the loop stops and the count below decides.
        if (!scene.UntilPersonMoves()) break;
        expectOpenOnPile();
    }
    EXPECT_GE(shown, 3);
}

// Every seat's name lies whole on the screen under its picture, left and right seats too, at every size.
TEST(TableScene, SeatNamesFitOnTheScreen) {
    // Three screen shapes, 16:9, 4:3 and 20:9, because the side seats stand closest to the edges
    // and move with the width.
    for (const engine::Vec2 screen :
         {engine::Vec2{1280, 720}, engine::Vec2{1024, 768}, engine::Vec2{2400, 1080}}) {
        TableScene scene(1, 4, 4, 3, screen, [](engine::World& w) {
            auto& host = LocalTableHostOf(w);
            host.person.name = "Newbie Bobby";
            host.person.level = 25;
            // Three names for the three bots at a table of four, long enough to put the labels to
            // the test.
            host.botGroups = {{1, {"Grandpa Misha", "Aunt Valentina", "Uncle Kolya"}, {"2", "3", "4"}}};
        });
        engine::World::Scope scope(scene.world);
        for (int seat = 1; seat <= 4; ++seat) {
            SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + " wide, seat " + std::to_string(seat));
            engine::Label* name = scene.table->seats.at(static_cast<size_t>(seat - 1)).username.Get();
            ASSERT_NE(name, nullptr);
            // Both checks are needed: the label's box can lie on the screen while its text runs
            // out of the box.
            EXPECT_FALSE(name->Overflows()) << name->Text();
            engine::Vec2 c[4];
            name->Owner().WorldCorners(c);
            for (const engine::Vec2& p : c) {
                EXPECT_GE(p.x, 0);
                EXPECT_LE(p.x, screen.x);
            }
        }
    }
}

TEST(TableScene, TheLobbysBotGroupIsFoundByItsId) {
    struct Case {
        int lobbyGroup;
        const char* seat2;  // "" when the table's own draw decides
    } cases[] = {{3, "Bea"}, {7, "Ada"}, {2, ""}};
    // The groups are stored with id 7 before id 3, so position and id disagree. Id 3 must give Bea
    // although only two groups exist, and 2 matches no id, so either group may be drawn.
    for (const Case& c : cases) {
        TableScene scene(1, 2, 4, 3, {1280, 720}, [&](engine::World& w) {
            auto& host = LocalTableHostOf(w);
            host.botGroups = {{7, {"Ada", "Abe", "Amy"}, {"2", "3", "4"}},
                              {3, {"Bea", "Bo", "Bix"}, {"5", "6", "7"}}};
            host.next.botGroup = c.lobbyGroup;
        });
        engine::World::Scope scope(scene.world);
        // Index 1 is seat 2, the first bot, which gets the first name of its group.
        const std::string name = scene.table->seats[1].playerName;
        if (*c.seat2 != '\0')
            EXPECT_EQ(name, c.seat2);
        else
            EXPECT_TRUE(name == "Ada" || name == "Bea") << name;
        // The lobby's choice is used up when the table takes it, so it does not carry over to a
        // later game.
        EXPECT_EQ(scene.Host().next.botGroup, 0);
    }
}

TEST(TableScene, WithoutAPileTheFirstQuickBotStillSeesIt) {
    // Variant 12: the pile leaves half a second after the deal; a bot that chooses before then sees it,
    // and no bout ends while it is there. The second game of a series has no trump show before the
    // first attack.
    int sawPile = 0, sawNone = 0;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        TableScene scene(static_cast<int>(Variant::NoPile), 2, 2, seed);
        // The first game is played only to get past it; the moves that matter belong to the
        // second.
        scene.PlayToEnd();
        ASSERT_EQ(scene.gamesOver, 1);
        bool first = true;
        {
            engine::World::Scope scope(scene.world);
            // Replaces the fixture's own callback, so scene.moves and movesAfterEnd stand still
            // from here on. It is set before ContinueGame so that the second game's very first
            // move is caught.
            scene.table->onMove = [&](const TableState& state, const Move& move) {
                const bool pile = !state.deck.pile.empty();
                // Only the opening move is sorted into one of the two counts, and only if the
                // mover is not the person.
                if (first && state.mover != 1) (pile ? sawPile : sawNone) += 1;
                first = false;
                // A pass or a take would end the bout, which must not happen while the pile is
                // still there.
                if (pile) EXPECT_TRUE(move.kind != MoveKind::Pass && move.kind != MoveKind::Take) << seed;
            };
            scene.Window("GameOverWindow")->Get<GameOverWindow>()->ContinueGame();
        }
        scene.PlayToEnd();
        ASSERT_EQ(scene.gamesOver, 2);
        EXPECT_FALSE(first);
    }
    // Both counts must be above zero over the sixteen seeds: some bots open before the pile has
    // left and others after it, so both sides of the timing are really met.
    EXPECT_GT(sawPile, 0);
    EXPECT_GT(sawNone, 0);
}

}  // namespace
}  // namespace tarvik::testing

namespace tarvik::testing {
namespace {

// A shape's edge on its tail side, in screen space: the left one, or the right one for a mirrored shape.
float TailEdge(const engine::SceneObject& shape, bool mirrored) {
    engine::Vec2 corners[4];
    shape.WorldCorners(corners);
    // Corners 0 and 1 are the two ends of one horizontal edge, so their x values are the shape's
    // left and right limits.
    return mirrored ? corners[1].x : corners[0].x;
}

}  // namespace

TEST(TableScene, EachSeatsBubbleShowsTheShapeWhoseTailPointsToItsPicture) {
    TableScene scene(1, 4);
    engine::World::Scope scope(scene.world);
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat + 1);
        Chat* bubble = scene.table->seats[static_cast<size_t>(seat)].chatBubble.Get();
        ASSERT_NE(bubble, nullptr);
        // Only the right-hand seat's bubble stands left of its picture.
        EXPECT_EQ(bubble->isChatWindowUpsideDown, seat == 3);
        bubble->ShowText("Hi", 0);
        // Exactly one of the two shapes is active, so a bubble never shows both tails.
        EXPECT_EQ(bubble->normal->ActiveSelf(), seat != 3);
        EXPECT_EQ(bubble->upsideDown->ActiveSelf(), seat == 3);
        EXPECT_FALSE(bubble->image->Owner().ActiveSelf());
        // The flip belongs to the shapes themselves and is the same for every seat; a seat only
        // chooses which of them is switched on.
        EXPECT_EQ(bubble->upsideDown->Get<engine::Image>()->flipX, true);
        EXPECT_EQ(bubble->normal->Get<engine::Image>()->flipX, false);
        bubble->Disable();
    }
}

TEST(TableScene, ABubbleGrowsFromItsTailToFitItsTextOrSmile) {
    TableScene scene(1, 4);
    engine::World::Scope scope(scene.world);
    // Seat 1 stands for the plain shape and seat 4 for the mirrored one.
    for (int seat : {1, 4}) {
        SCOPED_TRACE(seat);
        Chat* bubble = scene.table->seats[static_cast<size_t>(seat - 1)].chatBubble.Get();
        const bool mirrored = bubble->isChatWindowUpsideDown;
        engine::SceneObject& shape = *bubble->ActiveShape();
        // The plain shape's height is the measure for both, so the mirrored one has to match it as
        // well.
        const float height = bubble->normal->Size().y;

        bubble->ShowText("ab", 0);
        const float shortWidth = shape.Size().x;
        // The tail edge at the short text is the fixed point: every later width must leave it
        // where it is and grow away from the picture.
        const float tail = TailEdge(shape, mirrored);
        EXPECT_FLOAT_EQ(shortWidth, bubble->label->PreferredSize().x + Chat::kTextMargin);

        // Six more letters of the test font (0.55 of the size each) at size 16, unshrunk.
        bubble->ShowText("abcdefgh", 0);
        // From two letters to eight is six more: 6 x 0.55 x 16 = 52.8 units of extra width.
        EXPECT_NEAR(shape.Size().x - shortWidth, 6 * 0.55f * 16, 0.5f);
        // The text keeps its full size, so the bubble made room by widening and not by shrinking
        // the letters.
        EXPECT_FLOAT_EQ(bubble->label->ShownSize(), 16);
        EXPECT_FLOAT_EQ(shape.Size().y, height);
        EXPECT_NEAR(TailEdge(shape, mirrored), tail, 1e-3f);
        // The text stays in the middle of the grown shape.
        engine::Vec2 corners[4];
        shape.WorldCorners(corners);
        EXPECT_NEAR(bubble->label->Owner().Position().x, (corners[0].x + corners[1].x) / 2, 1e-3f);

        // A text far too long for one line wraps at the widest bubble.
        bubble->ShowText(std::string(200, 'x'), 0);
        EXPECT_LE(shape.Size().x, Chat::kMaxWidth + 1e-3f);

        bubble->ShowImage("2", 0);
        // A smile sets the width from its picture plus a margin of its own, so nothing is left of
        // the wide text before it.
        EXPECT_FLOAT_EQ(shape.Size().x, bubble->image->Owner().Size().x + Chat::kSmileMargin);
        EXPECT_EQ(bubble->image->sprite, "smiles/2");
        EXPECT_TRUE(bubble->image->Owner().ActiveSelf());
        // The old text is cleared, otherwise it would lie under the smile.
        EXPECT_EQ(bubble->label->Text(), "");
        EXPECT_NEAR(TailEdge(shape, mirrored), tail, 1e-3f);
    }
}

}  // namespace tarvik::testing
