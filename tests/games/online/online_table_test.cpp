/*
 * Runs whole online card tables in one process and checks that each device ends up seeing the same
 * game. Pair wires headless phones to one relay, and tests advance them frame by frame with Run,
 * then compare their tables. Devices number seats from their own point of view, so a seat of one
 * table is converted to its global number, or its mirrored local one, before it is compared with
 * another's. The rule tests need no network: they use Layout to put cards straight into a
 * TableState and ask the online rules about it. Tests that depend on who opens retry with later
 * start times until the deal fits.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <span>

#include "core/global_component.h"
#include "engine/headless/headless_ports.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "games/online/multiplayer_view.h"
#include "games/online/online_rules.h"
#include "games/online/seat_blocks.h"
#include "games/tarvik/table_view.h"
#include "games/tarvik/table_widgets.h"
#include "net/hub_client.h"
#include "net/hub_fixture.h"
#include "net/online.h"
#include "net/online_context.h"
#include "wire/hub_message.h"

using namespace tarvik;

// Local numbers turn the ring so that the device's own seat becomes 1. With 4 seats and mine = 2,
// global 1 lies three places further round, so it is local 4, and global 4 is local 3.
TEST(OnlineSeats, GlobalSeatsTurnSoThatThisDeviceIsSeatOne) {
    struct Case {
        int seats, mine, global, local;
    } cases[] = {{2, 1, 1, 1}, {2, 1, 2, 2}, {2, 2, 1, 2}, {2, 2, 2, 1}, {4, 2, 1, 4}, {4, 2, 4, 3},
                 {4, 3, 1, 3}, {4, 3, 2, 4}, {4, 3, 3, 1}, {4, 4, 1, 2}, {4, 4, 3, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(online::GlobalToLocalPlayer(c.global, c.mine, c.seats), c.local)
            << c.seats << c.mine << c.global;
        // The way back is checked with the same rows, so the two conversions must be exact
        // inverses.
        EXPECT_EQ(online::LocalToGlobalPlayer(c.local, c.mine, c.seats), c.global);
    }
}

TEST(OnlineSeats, MovesSurviveTheTripThroughHubMessages) {
    // Nothing is dealt or laid here, so the translation has to work without asking whether a move
    // is legal at this table.
    TableState table = NewTable(Rules::For(Variant::Transfer, 2, 1));
    const int a = online::FindCard(table, "412"), b = online::FindCard(table, "45");
    ASSERT_GE(a, 0);
    for (const Move& move :
         {Move::Attack(a), Move::Beat(a, b), Move::Transfer(b), Move::Pass(), Move::Take()}) {
        auto hub = online::ToHub(table, move);
        EXPECT_EQ(online::FromHub(table, hub.action, hub.message), move) << hub.action;
    }
    EXPECT_EQ(online::FromHub(table, "attack_phase", "999"), std::nullopt);  // no such card: ignored
    // A message that cannot be parsed has to come back as no move, not as an exception out of the
    // listener.
    EXPECT_EQ(online::FromHub(table, "defend_phase", "not json"), std::nullopt);
}

namespace {

// The devices of one table (two unless told) over a relay that echoes at once; the server's seat data is
// given here, global seat k + 1 being player 100 + k.
struct Pair {
    // The relay and the network are declared before the phones, so they are destroyed after them
    // and a world that is shutting down can still reach its sockets.
    hubtest::TestRelay relay;
    std::shared_ptr<engine::headless::Sockets> network = std::make_shared<engine::headless::Sockets>();
    struct Phone {
        engine::headless::HeadlessPorts ports;
        std::unique_ptr<engine::World> world;
        // This pointer and the next point into the world, which owns the components, so they are
        // valid only while the world lives.
        GameManagerMultiplayer* table = nullptr;
        HubClient* hub = nullptr;
        std::vector<std::string> warnings;
    };
    // The number of phones that Run steps. A test may lower it later to freeze the last devices
    // while their objects stay alive.
    int count;
    Phone phones[4];
    std::span<Phone> Phones() { return {phones, static_cast<std::size_t>(count)}; }

    // Builds every device in turn inside its own scope. The optional hook can change the game
    // choice after the defaults are set and before the table exists, which matters because the
    // table's rules can be read as soon as the constructor returns.
    explicit Pair(int seats = 2, const std::function<void(NetGameChoice&)>& choose = {}) : count(seats) {
        relay.Listen(*network, "relay", 1337);
        for (int k = 0; k < count; ++k) {
            Phone& p = phones[k];
            p.ports.sockets = network;
            p.ports.device->deviceId = "phone" + std::to_string(k);
            p.world = std::make_unique<engine::World>(p.ports.Make(), 5 + k);
            // The sink keeps a reference to the phone. The phones sit in a plain array inside
            // Pair, so their addresses hold as long as the Pair is not copied or moved.
            p.world->logSink = [&p](engine::LogLevel level, const std::string& line) {
                if (level >= engine::LogLevel::Warning) p.warnings.push_back(line);
            };
            // Engine objects are created and touched inside the scope of their own world. This one
            // closes at the end of each pass, before the next device opens its own.
            engine::World::Scope scope(*p.world);
            auto& main = p.world->CreateRoot("Main");
            p.hub = &main.Add<HubClient>();
            p.hub->serverName = "relay";
            auto& context = main.Add<OnlineContext>();
            // Must agree with the ids in the reply below: phone 0 is player 100, which the reply
            // lists under global seat 1.
            context.choice.playerId = 100 + k;
            context.choice.lobbyId = 9;
            context.choice.playersCount = seats;
            if (choose) choose(context.choice);
            // Answers every request with the same seat data, whatever was asked. The reply is
            // posted to the world's main thread, so the caller does not get its answer in the
            // middle of its own call.
            context.api = [w = p.world.get(), seats](const std::string&, ApiFields, ApiReply done) {
                nlohmann::json data;
                data["game_data"]["players_number"] = seats;
                // Seats count from 1 and players from 100, hence 99 + g: seat 2 gets id 101, the
                // playerId of phone 1.
                for (int g = 1; g <= seats; ++g) data["player_data"][std::to_string(g)]["id"] = 99 + g;
                w->MainThread().Post([done, text = data.dump()] { done(true, text); });
            };
            // The scenes are registered before the table is built from them, and the hub and
            // context above exist by then.
            RegisterCardTableScenes(*p.world);
            auto& scene = p.world->CreateRoot("MultiPlayer");
            BuildMultiPlayer(scene);
            p.table = scene.GetInChildren<GameManagerMultiplayer>();
        }
    }
    // Steps the devices in lockstep at 60 frames a second, moving each device's wall clock by the
    // same amount as its world. The condition is tested after all of them have had the frame, so
    // at least one frame runs. Running out of time is silent: callers assert the condition again
    // afterwards.
    void Run(double seconds, const std::function<bool()>& until = {}) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            for (auto& p : Phones()) {
                p.ports.device->unixTime += 1.0 / 60;
                p.world->Step(1.0 / 60);
            }
            if (until && until()) return;
        }
    }
    // A simple player for the tests: the first legal move of at most one card. Moves without a
    // card qualify too, and openings of several cards are skipped.
    static Move First(const TableState& table) {
        for (auto& m : LegalMoves(table))
            if (m.cards.size() <= 1) return m;
        return Move::Pass();
    }
};

}  // namespace

TEST(OnlineTable, AMoveThatArrivesDuringTheDealWaitsForIt) {
    // The deal's seed is the host's clock: take the first start time at which the host attacks first.
    for (int start = 0; start < 20; ++start) {
        Pair pair;
        // Both clocks shift together, so each attempt gets another deal while the devices stay in
        // step.
        for (auto& p : pair.Phones()) p.ports.device->unixTime += start;
        auto& guest = *pair.phones[1].table;
        pair.Run(12, [&] { return guest.Dealt(); });
        ASSERT_TRUE(guest.Dealt());
        // The guest's own seat is local 1, so local 2 is the host. Deals that the guest opens do
        // not fit this case.
        if (guest.Table().mover != 2) continue;
        // The host's first attack reaches the guest while the guest still deals.
        ASSERT_TRUE(guest.Busy());
        const Move attack = Pair::First(guest.Table());
        const auto hub = online::ToHub(guest.Table(), attack);
        // Handed directly to the listener instead of going through the relay, so that it is
        // certain to arrive while the deal is still running.
        guest.MainThreadListener(hub.action, hub.message);
        // The move is neither dropped nor played early: it is counted as held while the table
        // stays empty.
        EXPECT_EQ(guest.HeldMoves(), 1u);
        EXPECT_TRUE(guest.Table().cardsOnTable.empty());
        pair.Run(15, [&] { return guest.HeldMoves() == 0; });
        EXPECT_EQ(guest.HeldMoves(), 0u);
        EXPECT_TRUE(guest.Faults().empty());
        EXPECT_EQ(guest.Table().cardsOnTable, attack.cards);
        return;
    }
    FAIL() << "the host never attacked first";
}

TEST(OnlineTable, TwoDevicesPlayToTheSameEndWhateverElseDrawsFromTheSharedGenerator) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    auto& guest = *pair.phones[1].table;
    pair.Run(8);
    // Only the guest's generator is advanced, so the two worlds no longer agree on it. If the
    // table drew from it, the devices would drift apart.
    ASSERT_TRUE(guest.Dealt());
    // A tune or a chat sound drawn from the shared generator during play: the table draws from its own.
    for (int i = 0; i < 50; ++i) pair.phones[1].world->Rand().Range(0, 10);
    host.person = guest.person = [](const TableState& t) { return std::optional<Move>(Pair::First(t)); };
    pair.Run(300, [&] { return host.Finished() && guest.Finished(); });
    ASSERT_TRUE(host.Finished());
    ASSERT_TRUE(guest.Finished());
    EXPECT_TRUE(guest.Faults().empty());
    EXPECT_TRUE(host.Faults().empty());
    // The same loser has different local numbers on the two devices, so both are turned into
    // global seats first.
    EXPECT_EQ(host.LocalToGlobalPlayer(host.Table().loser), guest.LocalToGlobalPlayer(guest.Table().loser));
}

TEST(OnlineTable, TheLastMoveIsPublishedBeforeTheTableLeavesTheHub) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    auto& guest = *pair.phones[1].table;
    host.person = guest.person = [](const TableState& t) { return std::optional<Move>(Pair::First(t)); };
    pair.Run(300, [&] { return host.Finished() && guest.Finished(); });
    ASSERT_TRUE(host.Finished() && guest.Finished());
    // Whoever ended the game wrote its move before closing: the other device reached the same end
    // instead of waiting for a move that never came.
    EXPECT_EQ(host.Table().winner ? host.LocalToGlobalPlayer(host.Table().winner) : 0,
              guest.Table().winner ? guest.LocalToGlobalPlayer(guest.Table().winner) : 0);
    // Both sides have to be off the hub by the end, which makes the agreement above meaningful:
    // neither can receive a late move any more.
    EXPECT_FALSE(pair.phones[0].hub->IsOnline());
    EXPECT_FALSE(pair.phones[1].hub->IsOnline());
}

TEST(OnlineTable, APeerThatVanishesTimesOutThreeTimesAndTheOtherSeatWins) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    // Only the host has someone playing, so every turn of the other seat has to run out.
    host.person = [](const TableState& t) { return std::optional<Move>(Pair::First(t)); };
    pair.Run(9);
    ASSERT_TRUE(pair.phones[1].table->Dealt());
    {
        // The guest's device goes away: no frame of it is stepped again.
        engine::World::Scope scope(*pair.phones[1].world);
        pair.phones[1].hub->DisconnectFromTheChannel();
    }
    // The host is stepped by hand because Run would step the guest's world as well. The limit is
    // 60 * 200 = 12000 frames, or 200 seconds of play.
    auto& w = *pair.phones[0].world;
    for (int frame = 0; frame < 60 * 200 && !host.Finished(); ++frame) {
        pair.phones[0].ports.device->unixTime += 1.0 / 60;
        w.Step(1.0 / 60);
    }
    ASSERT_TRUE(host.Finished());
    // Local seat 2 on the host is the guest. It is put out exactly when its count reaches the
    // limit, and the win goes to the seat that stayed.
    EXPECT_EQ(host.Timeouts(2), GameManagerMultiplayer::kTimeoutsToLeave);
    EXPECT_EQ(host.Table().winner, 1);
    EXPECT_EQ(host.Table().loser, 2);
    EXPECT_FALSE(host.Table().Seat(2).isActive);
}

TEST(OnlineSeats, SeatsThatRunOutTogetherGiveTheSameWinnerOnEveryDevice) {
    // Global seats 2 and 3 ran out in one refill; global seat 4 defends, global seat 1 holds cards.
    for (int mine = 1; mine <= 4; ++mine) {
        // Seats 2 and 3 are left without cards on purpose. The ids given to the others are
        // arbitrary: the hands only have to be non-empty.
        TableState table = NewTable(Rules::For(Variant::Classic, 4, 1));
        auto local = [&](int g) { return online::GlobalToLocalPlayer(g, mine, 4); };
        table.Seat(local(1)).cards = {1};
        table.Seat(local(4)).cards = {2};
        table.defender = local(4);
        // For mine = 3 the empty seats are local 4 (global 2) and local 1 (global 3). A search by
        // local number would stop at 1 and name global 3, while other devices name global 2. Going
        // round in global order gives 2 everywhere.
        EXPECT_EQ(online::LocalToGlobalPlayer(online::FirstWinnerInGlobalOrder(table, mine), mine, 4), 2)
            << mine;
    }
}

namespace {

// A hand-made table: cards by name ("412" is the ace of suit 4), laid or held as the case needs.
struct Layout {
    TableState table;
    // Starts in the middle of a game with seat 1 defending against seat 2 and suit 4 as trumps.
    // Tests that need other roles overwrite these fields afterwards.
    explicit Layout(Variant variant, int seats = 2) : table(NewTable(Rules::For(variant, seats, 1))) {
        table.deck.trump = 4;
        table.gameTurn = 3;
        table.gameState = GameState::PlayerDefenderTurn;
        table.mover = table.defender = 1;
        table.attacker = table.globalWhatPlayerIsMakingTurn = 2;
    }
    int Id(const std::string& name) const { return online::FindCard(table, name); }
    // A card's place is stored twice, on the card and in the seat's list, so both are set
    // together. Can be called again for the same seat to add cards.
    void Hand(int seat, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const int id = Id(name);
            table.Card(id).status = CardStatus::OnHands;
            table.Card(id).player = seat;
            table.Seat(seat).cards.push_back(id);
        }
    }
    // Lays an unbeaten attack card in the next free slot, without checking any rule. The card is
    // not taken out of a hand, so name one that no seat holds.
    void Attack(const char* name) {
        const int id = Id(name);
        const int slot = FindFreeCardSlot(table);
        CardData& card = table.Card(id);
        card.status = CardStatus::OnTable;
        card.cardType = CardType::Attacker;
        card.cardIsBeaten = false;
        card.tableSlot = slot;
        // Slots count from 1 and the flags from 0: slot 1 sets flag 0. A slot outside the table
        // makes at() throw.
        table.slotOccupied.at(static_cast<size_t>(slot - 1)) = true;
        table.cardsOnTable.push_back(id);
    }
    // The target must have been laid with Attack first, because the beating card takes over its
    // slot. Both cards of the pair are marked as beaten, and whether the card could really beat
    // the target is not checked.
    void Beat(const char* name, const char* target) {
        const int id = Id(name), under = Id(target);
        table.Card(under).cardIsBeaten = true;
        CardData& card = table.Card(id);
        card.status = CardStatus::OnTable;
        card.cardType = CardType::Defender;
        card.cardIsBeaten = true;
        card.tableSlot = table.Card(under).tableSlot;
        table.cardsOnTable.push_back(id);
    }
};

}  // namespace

// Seat 1 defends against the ace of trumps. It may keep the choice only if it could pass the ace
// on: the variant allows it, it holds another ace, nothing is beaten yet and the next seat has
// cards enough.
TEST(OnlineRules, TheTrumpAceIsTakenUnlessThePersonCouldPassItOn) {
    struct Case {
        const char* what;
        Variant variant;
        // The hands of seat 1, who must decide, and of seat 2, who would defend next. After
        // passing on, two aces would lie there, so one card in seat 2's hand is too few.
        std::vector<const char*> mine, next;
        bool beatenBefore;
        bool take;
    } cases[] = {
        {"classic: always taken", Variant::Classic, {"312", "35"}, {"16", "17", "18"}, false, true},
        {"transfer, an ace and room ahead",
         Variant::Transfer,
         {"312", "35"},
         {"16", "17", "18"},
         false,
         false},
        {"transfer, no ace in hand", Variant::Transfer, {"311", "35"}, {"16", "17", "18"}, false, true},
        {"transfer, the next seat is short", Variant::Transfer, {"312", "35"}, {"16"}, false, true},
        {"transfer, a card is beaten already",
         Variant::Transfer,
         {"312", "35"},
         {"16", "17", "18"},
         true,
         true},
    };
    for (const Case& c : cases) {
        Layout l(c.variant, 3);
        // With three seats the attack comes from seat 3, so seat 2 is the one the ace would be
        // passed to.
        l.table.attacker = 3;
        for (const char* name : c.mine) l.Hand(1, {name});
        for (const char* name : c.next) l.Hand(2, {name});
        l.Hand(3, {"26", "27"});
        // The beaten pair has to lie there before the ace arrives, as it would in the middle of a
        // bout.
        if (c.beatenBefore) {
            l.Attack("14");
            l.Beat("19", "14");
        }
        l.Attack("412");
        EXPECT_EQ(online::MustTakeTrumpAce(l.table), c.take) << c.what;
    }
    // The classic variant always takes the ace, so here the rank alone decides the answer.
    Layout plain(Variant::Classic);
    plain.Hand(1, {"312"});
    plain.Hand(2, {"16"});
    plain.Attack("411");  // the king of trumps is no ace
    EXPECT_FALSE(online::MustTakeTrumpAce(plain.table));
}

TEST(OnlineRules, FourPairsAndAllFourMakeThePersonPass) {
    Layout pairs(Variant::Classic);
    pairs.Hand(1, {"110"});
    pairs.Hand(2, {"111"});
    const char* sevens[] = {"15", "25", "35", "45"};
    // The order only avoids using a card twice. These are not all proper beats (26 lies on 15,
    // another suit), which does not matter because the rule looks at how the cards lie.
    const char* eights[] = {"26", "36", "46", "16"};
    for (int i = 0; i < 4; ++i) {
        pairs.Attack(sevens[i]);
        pairs.Beat(eights[i], sevens[i]);
    }
    pairs.table.gameState = GameState::PlayerAttackerTurn;
    EXPECT_TRUE(online::FourPairsOnTable(pairs.table));
    pairs.table.Card(pairs.Id("16")).cardIsBeaten = false;  // one eight not a beater: not four pairs
    pairs.table.Card(pairs.Id("45")).cardIsBeaten = false;
    EXPECT_FALSE(online::FourPairsOnTable(pairs.table));

    // The same four sevens, none of them beaten: what counts now is that the defender is already
    // taking.
    Layout four(Variant::Classic);
    four.Hand(1, {"110"});
    four.Hand(2, {"111"});
    for (const char* name : sevens) four.Attack(name);
    four.table.gameState = GameState::WaitingForAdditionalCardsToGrab;
    EXPECT_TRUE(online::AllFourOnTable(four.table));
    // The cards stay the same and only the state changes, so the answer must depend on both.
    four.table.gameState = GameState::PlayerAttackerTurn;  // the defender is not taking
    EXPECT_FALSE(online::AllFourOnTable(four.table));
}

TEST(OnlineRules, EverySeatThatHasNotPassedIsAskedToThrowIn) {
    // Seat 1 attacked with a six, seat 2 beat it; seat 1 holds nothing of those ranks.
    auto make = [] {
        // Returns a fresh table each time, so that the same beat can be applied once with the
        // plain rules and once with the online ones.
        Layout l(Variant::Classic);
        l.table.attacker = l.table.globalWhatPlayerIsMakingTurn = 1;
        l.table.defender = 2;
        l.Hand(1, {"19", "110"});
        l.Hand(2, {"18", "212"});
        l.table.deck.pile = {l.Id("38"), l.Id("39")};
        l.Attack("14");
        l.table.mover = 2;
        return l;
    };
    Layout single = make();
    // The callback returns its first argument, which keeps the outcome the same in every run.
    ASSERT_TRUE(
        Apply(single.table, Move::Beat(single.Id("18"), single.Id("14")), [](int a, int) { return a; }));
    EXPECT_TRUE(single.table.cardsOnTable.empty());  // the single-player table discards at once

    Layout online = make();
    {
        // Lives only around Apply. Once it is gone the table must show its own variant again,
        // which is the first thing checked after the block.
        online::OnlineThrowIns throwIns(online.table);
        ASSERT_TRUE(
            Apply(online.table, Move::Beat(online.Id("18"), online.Id("14")), [](int a, int) { return a; }));
    }
    EXPECT_EQ(online.table.rules.variant, Variant::Classic);
    EXPECT_EQ(online.table.mover, 1);  // asked, and may only pass
    // A six and a ten lie on the table (14 and 18), and 19 has neither rank. Seat 1 gets its turn
    // all the same, so that its pass is made openly.
    EXPECT_FALSE(IsLegal(online.table, 1, Move::Attack(online.Id("19"))));
    EXPECT_TRUE(IsLegal(online.table, 1, Move::Pass()));
}

TEST(OnlineTable, APhraseShowsOverTheSendersSeatOnTheOtherDevice) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    auto& guest = *pair.phones[1].table;
    pair.Run(12, [&] { return guest.Dealt(); });
    ASSERT_TRUE(guest.Dealt());
    host.ShowChatMessage(3, 1);
    // Gives the message time to cross the relay and be shown. Note that seats is indexed from 0,
    // so seats[1] is local seat 2.
    pair.Run(1);
    ASSERT_NE(guest.seats[1].chatBubble, nullptr);
    EXPECT_TRUE(guest.seats[1].chatBubble->Shown());   // global seat 1 sits in local seat 2 there
    EXPECT_FALSE(guest.seats[0].chatBubble->Shown());  // not over the guest's own seat
    EXPECT_TRUE(host.seats[0].chatBubble->Shown());
}

TEST(OnlineTable, AFirstAttackOfSeveralCardsIsLaidAsOneMoveWhetherItsCardsComeTogetherOrApart) {
    for (bool apart : {false, true}) {
        bool tried = false;
        for (int start = 0; start < 40 && !tried; ++start) {
            Pair pair;
            for (auto& p : pair.Phones()) p.ports.device->unixTime += start;
            auto& guest = *pair.phones[1].table;
            pair.Run(12, [&] { return guest.Dealt(); });
            ASSERT_TRUE(guest.Dealt());
            const TableState& t = guest.Table();
            if (t.mover != 2 || !t.rules.transfer) continue;
            std::optional<Move> several;
            // The guest can list the host's moves because both devices deal all the hands from the
            // same seed.
            for (const Move& m : LegalMoves(t))
                if (m.cards.size() == 2) several = m;
            if (!several) continue;
            tried = true;
            pair.Run(15, [&] { return !guest.Busy(); });
            for (int id : several->cards) {
                // Each card travels in its own message in both cases. What differs is whether the
                // first is already laid when the second arrives.
                guest.MainThreadListener("attack_phase", CardName(t.deck[id]));
                if (apart) pair.Run(3, [&] { return guest.HeldMoves() == 0 && !guest.Busy(); });
            }
            pair.Run(5, [&] { return guest.HeldMoves() == 0 && !guest.Busy(); });
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(guest.Faults().empty()) << apart << ": " << guest.Faults().front();
            EXPECT_EQ(t.cardsOnTable, several->cards) << apart;
            EXPECT_EQ(t.mover, 1);
            EXPECT_EQ(t.gameState, GameState::PlayerDefenderTurn);
        }
        // Without this check the test would pass without testing anything if no start time gave a
        // fitting deal.
        EXPECT_TRUE(tried) << "no deal gave the host a pair to open with";
    }
}

TEST(OnlineTable, ThePersonsTimeRunningOutClosesTheWindowThatWaitedForTheirChoice) {
    for (int start = 0; start < 40; ++start) {
        Pair pair;
        for (auto& p : pair.Phones()) p.ports.device->unixTime += start;
        auto& host = *pair.phones[0].table;
        auto& guest = *pair.phones[1].table;
        pair.Run(15, [&] { return host.Dealt() && !host.Busy() && guest.Dealt() && !guest.Busy(); });
        const TableState& t = host.Table();
        if (t.mover != 1 || !t.rules.transfer) continue;
        int paired = -1;
        // Looks for a card whose rank the hand holds twice. If there are several, the last one
        // found is used.
        for (int id : t.Seat(1).cards)
            for (int other : t.Seat(1).cards)
                if (other != id && t.Card(other).value == t.Card(id).value) paired = id;
        if (paired < 0) continue;
        // The person drops a card of which the hand holds more: the several-card window asks.
        engine::Vec2 zone[4];
        {
            engine::World::Scope scope(*pair.phones[0].world);
            host.Canvas()->FindPath("Active Zone")->WorldCorners(zone);
            // The middle of two opposite corners is the centre of the zone. Pending means that the
            // card has been accepted but no move is made until the person answers the window.
            ASSERT_EQ(host.DropCard(paired, (zone[0] + zone[2]) * 0.5f), DropResult::Pending);
        }
        pair.Run(0.1);
        ASSERT_TRUE(host.WindowOpen());
        // Nobody answers it: the turn runs out, the opener passes on the person's behalf, the window goes
        // and the other seat opens the next bout, on both devices.
        const int turn = t.gameTurn;
        pair.Run(host.otherTurnSeconds + 3, [&] {
            // Seat 1 on the host and seat 2 on the guest are the same person, so both devices must
            // have counted the same time-out.
            return host.Timeouts(1) == 1 && guest.Timeouts(2) == 1 && !host.Busy() && !guest.Busy();
        });
        ASSERT_EQ(host.Timeouts(1), 1);
        EXPECT_FALSE(host.WindowOpen());
        EXPECT_TRUE(t.cardsOnTable.empty());
        EXPECT_TRUE(guest.Table().cardsOnTable.empty());
        EXPECT_EQ(t.gameTurn, turn + 1);
        EXPECT_EQ(t.mover, 2);
        EXPECT_EQ(guest.Table().mover, 1);
        EXPECT_EQ(guest.Table().defender, 2);
        EXPECT_EQ(t.Seat(1).cards.size(), 6u);  // nothing was laid for the person
        EXPECT_TRUE(host.Faults().empty() && guest.Faults().empty());
        return;
    }
    FAIL() << "no deal gave the host a pair to open with";
}

TEST(OnlineTable, ASeatWhoseTimeRanOutHasAShortRingUntilItTakesMoreThanHalfASecond) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    auto& guest = *pair.phones[1].table;
    // Only the guest plays by itself. The host's first turn therefore runs out, which is what
    // earns the short ring.
    guest.person = [](const TableState& t) { return std::optional<Move>(Pair::First(t)); };
    pair.Run(120, [&] { return host.Timeouts(1) == 1 && guest.Timeouts(2) == 1; });
    ASSERT_EQ(host.Timeouts(1), 1);
    // The host's next ring as both devices time it: the person's own, and the guest's wait for it.
    auto nextRing = [&] {
        // Waits for the turn to leave the host before waiting for it to return. Otherwise the ring
        // still running from the current turn would be read again.
        pair.Run(60, [&] { return host.Table().mover != 1; });
        pair.Run(60, [&] {
            return host.Table().mover == 1 && host.TurnSeconds() > 0 && guest.Table().mover == 2 &&
                   guest.TurnSeconds() > 0;
        });
        return std::pair(host.TurnSeconds(), guest.TurnSeconds());
    };
    // In each pair the host's own ring comes first and the guest's wait second. The guest allows
    // five seconds more: 10 against 5, and 25 against 20.
    const auto penalty = std::pair(5.0, 10.0), full = std::pair(20.0, 25.0);
    EXPECT_EQ(nextRing(), penalty);
    ASSERT_TRUE(host.PlayPersonMove(Pair::First(host.Table())));  // at once: the penalty stays
    EXPECT_EQ(nextRing(), penalty);
    // Just over the half second. The penalty still holds for the turn being played, and the full
    // time comes back with the next one.
    pair.Run(0.6);
    ASSERT_TRUE(host.PlayPersonMove(Pair::First(host.Table())));
    EXPECT_EQ(nextRing(), full);
    EXPECT_TRUE(host.Faults().empty() && guest.Faults().empty());
}

TEST(OnlineTable, ASeatTakenOutOfThreeStillPassesOrTakesAndTheOthersPlayToTheSameEnd) {
    Pair table(3);
    auto& host = *table.phones[0].table;
    auto& second = *table.phones[1].table;
    table.Run(15, [&] { return host.Dealt() && second.Dealt() && table.phones[2].table->Dealt(); });
    ASSERT_TRUE(table.phones[2].table->Dealt());
    {
        // Global seat 3's device goes away: no frame of it is stepped again.
        engine::World::Scope scope(*table.phones[2].world);
        table.phones[2].hub->DisconnectFromTheChannel();
    }
    // From here on Run steps only the first two phones, while the third keeps its objects but gets
    // no more frames.
    table.count = 2;
    // The moves each device makes for the seat once it is out.
    std::vector<std::pair<Move, GameState>> forTheSeat[2];
    for (int k = 0; k < 2; ++k) {
        GameManagerMultiplayer& m = *table.phones[k].table;
        // A person takes a second to move: the other live device has timed the lost seat out by then.
        m.person = [&m, w = table.phones[k].world.get()](const TableState& t) -> std::optional<Move> {
            // No value means that the person has not decided yet, and the table asks again later.
            if (w->Time() - m.TurnStartedAt() < 1) return std::nullopt;
            return Pair::First(t);
        };
        m.onMove = [&m, &list = forTheSeat[k]](const TableState& t, const Move& move) {
            // The seat is compared by its global number, since it is local 3 on the first device
            // and local 2 on the second. The state is the one in which the move was made.
            if (m.LocalToGlobalPlayer(t.mover) == 3 && !t.Seat(t.mover).isActive)
                list.emplace_back(move, t.gameState);
        };
    }
    table.Run(600, [&] { return host.Finished() && second.Finished(); });
    ASSERT_TRUE(host.Finished() && second.Finished());
    for (int k = 0; k < 2; ++k) {
        GameManagerMultiplayer& m = *table.phones[k].table;
        const int out = m.GlobalToLocalPlayer(3);
        EXPECT_EQ(m.Timeouts(out), GameManagerMultiplayer::kTimeoutsToLeave);
        EXPECT_FALSE(m.Table().Seat(out).isActive);
        EXPECT_EQ(m.Table().loser, out) << "the seat taken out stays the loser";
        EXPECT_NE(m.Table().winner, out);
        EXPECT_NE(m.Table().winner, 0);
        ASSERT_EQ(forTheSeat[k].size(), 1u) << "one move on the seat's behalf, at its third time-out";
        const auto& [move, state] = forTheSeat[k].front();
        // A defender who is out takes the cards, and in any other state the seat passes, so the
        // bout can go on without it.
        EXPECT_EQ(move.kind, state == GameState::PlayerDefenderTurn ? MoveKind::Take : MoveKind::Pass);
        EXPECT_TRUE(m.Faults().empty()) << m.Faults().front();
    }
    // Each device makes this move on its own, so both must have been at the same point of the
    // game.
    EXPECT_EQ(forTheSeat[0].front().second, forTheSeat[1].front().second);
    EXPECT_EQ(host.LocalToGlobalPlayer(host.Table().winner),
              second.LocalToGlobalPlayer(second.Table().winner));
}

TEST(OnlineTable, TheSeatsThatAttackedAreKeptForTheWholeGame) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    auto& guest = *pair.phones[1].table;
    std::vector<int> laid;  // the owner of every attack card, in order, as the host saw them laid
    host.onMove = [&laid](const TableState& t, const Move& move) {
        if (move.kind == MoveKind::Attack || move.kind == MoveKind::Transfer)
            laid.insert(laid.end(), move.cards.size(), t.mover);
    };
    int bouts = 0;
    host.onStep = [&](const GameManagerMultiplayer& m) {
        bouts = m.Table().gameTurn;
        // Compared at every step of the game. Despite the field's name the list is not emptied
        // between bouts, and clearing it would fail here from the second bout on.
        EXPECT_EQ(m.Table().playersWhoAttackedInThisRound, laid);
    };
    host.person = guest.person = [](const TableState& t) { return std::optional<Move>(Pair::First(t)); };
    pair.Run(300, [&] { return host.Finished() && guest.Finished(); });
    ASSERT_TRUE(host.Finished());
    // Makes sure that the game went through enough bouts for the list to have outlived several of
    // them.
    EXPECT_GT(bouts, 5);
    EXPECT_TRUE(host.Faults().empty() && guest.Faults().empty());
}

TEST(OnlineTable, AReceivedMoveThatCannotBeMadeHereIsLoggedAndChangesNothing) {
    for (int start = 0; start < 20; ++start) {
        Pair pair;
        for (auto& p : pair.Phones()) p.ports.device->unixTime += start;
        auto& guest = *pair.phones[1].table;
        pair.Run(15, [&] { return guest.Dealt() && !guest.Busy(); });
        const TableState& t = guest.Table();
        if (t.mover != 2) continue;  // the host opens: any move of its must be its own
        int beaten = -1;
        // Ends with the last card of the hand, so the beat below names two different cards that
        // are both still held.
        for (int id : t.Seat(2).cards) beaten = id;
        struct Case {
            const char* what;
            std::string action, message;
        } cases[] = {
            {"a card of this device's own seat", "attack_phase", CardName(t.deck[t.Seat(1).cards.front()])},
            {"a beat while nothing lies on the table", "defend_phase",
             online::ToHub(t, Move::Beat(t.Seat(2).cards.front(), beaten)).message},
            {"a take by the attacker", "give_me_more_cards_to_grab", ""},
        };
        for (const Case& c : cases) {
            // A full copy, needed because t keeps following the live table.
            const TableState before = t;
            const std::size_t faults = guest.Faults().size();
            // Cleared for each case, so that back() below can only be a warning caused by this
            // message.
            pair.phones[1].warnings.clear();
            guest.MainThreadListener(c.action, c.message);
            pair.Run(0.5);
            EXPECT_EQ(guest.Faults().size(), faults + 1) << c.what;
            ASSERT_FALSE(pair.phones[1].warnings.empty()) << c.what;
            EXPECT_NE(pair.phones[1].warnings.back().find("refused"), std::string::npos)
                << pair.phones[1].warnings.back();
            EXPECT_NE(pair.phones[1].warnings.back().find(c.action), std::string::npos) << c.what;
            EXPECT_EQ(t.cardsOnTable, before.cardsOnTable) << c.what;
            EXPECT_EQ(t.mover, before.mover) << c.what;
            EXPECT_EQ(t.gameState, before.gameState) << c.what;
            for (int seat = 1; seat <= 2; ++seat)
                EXPECT_EQ(t.Seat(seat).cards, before.Seat(seat).cards) << c.what;
            for (int id = 0; id < t.deck.Size(); ++id)
                EXPECT_EQ(t.Card(id).status, before.Card(id).status) << c.what;
        }
        return;
    }
    FAIL() << "the host never attacked first";
}

// The person's cups stand over their avatar, all of them on the felt, on a wide screen and on a tablet's.
TEST(OnlineTable, ThePersonsCupsStayOnTheFelt) {
    for (engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{1024, 768}}) {
        SCOPED_TRACE(screen.x);
        engine::headless::HeadlessPorts ports;
        // The screen is set before the world is made from these ports, so the scene is built for
        // that size.
        ports.device->screen = screen;
        engine::World world(ports.Make(), 5);
        engine::World::Scope scope(world);
        RegisterCardTableScenes(world);
        auto& scene = world.CreateRoot("MultiPlayer");
        BuildMultiPlayer(scene);
        world.Step(1.0 / 60);
        auto* place = scene.FindDescendant("Player1");
        ASSERT_NE(place, nullptr);
        ShowSeatCups(*place, {1, 0, 2, 0, 0, 3}, true);
        // A frame is stepped after the cups are shown and before their corners are read, so the
        // positions are the ones on screen.
        world.Step(1.0 / 60);
        engine::Vec2 felt[4];
        scene.FindDescendant("Felt")->WorldCorners(felt);
        for (int k = 1; k <= 6; ++k) {
            engine::Vec2 cup[4];
            // Every cup is looked up and must fit, including those whose count above is 0. Corner
            // 0 has the smallest coordinates and corner 2 the largest, so two corners are enough.
            place->FindDescendant("Cup" + std::to_string(k))->WorldCorners(cup);
            EXPECT_GE(cup[0].x, felt[0].x) << k;
            EXPECT_LE(cup[2].x, felt[2].x) << k;
            EXPECT_GE(cup[0].y, felt[0].y) << k;
            EXPECT_LE(cup[2].y, felt[2].y) << k;
        }
    }
}

TEST(OnlineTable, AnUnknownSmileShowsTheFirstOne) {
    Pair pair;
    auto& host = *pair.phones[0].table;
    auto& guest = *pair.phones[1].table;
    pair.Run(12, [&] { return guest.Dealt(); });
    // The known picture comes first, so for the unknown id the bubble has to change from smiles/3
    // to smiles/1 and cannot pass by keeping what it had.
    for (const auto& [id, picture] : {std::pair(3, "smiles/3"), std::pair(999, "smiles/1")}) {
        host.ShowChatMessage(id, 2);
        pair.Run(0.5);
        Chat* bubble = guest.seats[1].chatBubble.Get();
        ASSERT_TRUE(bubble && bubble->image);
        EXPECT_EQ(bubble->image->sprite, picture) << id;
    }
}

TEST(OnlineTable, TheChoicesVariantDecidesTheDeckAndTheRulesAndAnEmptySeedIsTheStoredOne) {
    // Where a name is given it wins over the flag: the first two rows set the flag against the
    // name, and the name's variant is expected.
    struct Case {
        int id;
        const char* name;
        bool flag;
        Variant variant;
        bool transfer;
    } cases[] = {{1, "perevodnoy", false, Variant::Transfer, true},
                 {2, "obychniy", true, Variant::Classic, false},
                 {2, "", false, Variant::Classic, false},  // no name: the flag alone
                 {2, "", true, Variant::Transfer, true}};
    for (const Case& c : cases) {
        Pair pair(2, [&c](NetGameChoice& choice) {
            choice.gameTypeID = c.id;
            choice.gameTypeName = c.name;
            choice.transfer = c.flag;
        });
        // Read without stepping a frame: the rules are settled while the scene is being built.
        EXPECT_EQ(pair.phones[0].table->Table().rules.variant, c.variant) << c.name << c.flag;
        EXPECT_EQ(pair.phones[1].table->Table().rules.transfer, c.transfer) << c.name << c.flag;
    }
    // A guest told no seed shuffles with the one it holds, as it would when told that seed.
    std::vector<int> hands[2];
    for (int k = 0; k < 2; ++k) {
        Pair pair;
        auto& guest = *pair.phones[1].table;
        // Waits only until the guest knows its seat, so that the shuffle message below is the one
        // that deals.
        pair.Run(2, [&] { return guest.myGlobalID == 2; });
        ASSERT_EQ(guest.myGlobalID, 2);
        guest.MainThreadListener("shuffle_cards", k == 0 ? "" : std::to_string(guest.GameRandomSeed));
        EXPECT_TRUE(guest.Dealt()) << k;
        EXPECT_TRUE(pair.phones[1].warnings.empty()) << pair.phones[1].warnings.front();
        hands[k] = guest.Table().Seat(1).cards;
    }
    // Without this, two hands that were never dealt would also count as equal.
    EXPECT_FALSE(hands[0].empty());
    EXPECT_EQ(hands[0], hands[1]);
}
