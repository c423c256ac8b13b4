// The result window: who counts as the person, the keys, the solitaire records and the texts.
#include <gtest/gtest.h>

#include "engine/headless/headless_ports.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/game_over_window.h"

namespace tarvik {
namespace {

// Members are built in declaration order, and that order matters: the world takes the ports, the
// scope and root need the world, and the window is instantiated last, in the constructor body.
// Each scene has its own world.
struct WindowScene {
    engine::headless::HeadlessPorts ports;
    engine::World world{ports.Make(), 1};
    engine::World::Scope scope{world};
    engine::SceneObject& root = world.CreateRoot("GUI Layer");
    // The cast is unchecked and holds only while ResultBookOf gives a LocalResultBook for this
    // world. Through it the tests set the inputs and read back what the window booked.
    LocalResultBook& book = static_cast<LocalResultBook&>(ResultBookOf(world));
    GameOverWindow* window = nullptr;

    explicit WindowScene(bool solitaire = false) {
        world.RegisterTemplate("GameOverWindow", BuildGameOverWindow);
        world.RegisterTemplate("GameOverSolitaire", BuildGameOverSolitaire);
        world.RegisterTemplate("GameOverWindow/Record", BuildRecordRow);
        window =
            world.Instantiate(solitaire ? "GameOverSolitaire" : "GameOverWindow", root).Get<GameOverWindow>();
    }
};

TEST(GameOverWindow, ThePersonIsKnownBySeatNotById) {
    // Everyone has id 0: a player without an account and the bots.
    struct Case {
        bool personWins, personLoses;
        Booking booked;
    } cases[] = {{true, false, Booking::SingleWon},
                 {false, true, Booking::SingleLose},
                 {false, false, Booking::SingleNeutral}};
    // The names stay Bot and Me in each row and only the last flag of the two sides changes, so
    // the booking can follow nothing but that flag: the first row books SingleWon although the
    // winner is called Bot.
    for (const Case& c : cases) {
        WindowScene scene;
        scene.book.difficulty = 1;
        ResultSide winner{"Bot", 0, "2", 0, c.personWins};
        ResultSide loser{"Me", 3, "", 0, c.personLoses};
        scene.window->InitBlock(winner, loser);
        ASSERT_EQ(scene.book.bookings.size(), 1u);
        EXPECT_EQ(scene.book.bookings.front(), c.booked);
        EXPECT_EQ(scene.book.keys, c.personWins ? 2 : 0);
        EXPECT_EQ(scene.book.profileRequests, c.personWins ? 0 : 1);
        scene.window->InitBlock(winner, loser);  // booked once
        EXPECT_EQ(scene.book.bookings.size(), 1u);
    }
}

TEST(GameOverWindow, KeysByResult) {
    // Every cell of the key table, through the window: the award, the keys booked and what is shown.
    struct Case {
        bool won, lost, network;
        int difficulty, players;
        bool doubleKeys;
        int keys;
        const char* badge;
    } cases[] = {
        {true, false, false, 1, 2, false, 2, "keys_x2"}, {true, false, false, 2, 4, false, 2, "keys_x2"},
        {true, false, true, 4, 2, false, 2, "keys_x2"},  {true, false, true, 1, 3, false, 2, "keys_x2"},
        {true, false, false, 2, 2, true, 4, "keys_x4"},  {true, false, true, 3, 2, true, 4, "keys_x4"},
        {true, false, true, 3, 4, false, 4, "keys_x4"},  {true, false, true, 3, 4, true, 8, "keys_x4"},
        {false, false, true, 1, 4, false, 2, "keys_x2"}, {false, false, true, 1, 4, true, 2, "keys_x2"},
        {true, false, false, 3, 2, false, 0, ""},        {true, false, false, 4, 4, true, 0, ""},
        {false, true, false, 1, 2, true, 0, ""},         {false, true, true, 1, 4, true, 0, ""},
        {false, false, true, 1, 2, false, 0, ""},        {false, false, false, 1, 4, true, 0, ""},
    };
    // The badge is not the key count. A network win at difficulty 3 with four players pays 4,
    // doubled to 8, yet the badge stays keys_x4. A network game neither won nor lost pays 2 with
    // four players at difficulty 1, and there doubling adds nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "won " << c.won << " lost " << c.lost << " network " << c.network << " difficulty "
                     << c.difficulty << " players " << c.players << " double " << c.doubleKeys);
        const KeyAward award =
            KeysForCardGame(c.won, c.lost, c.network, c.difficulty, c.players, c.doubleKeys);
        EXPECT_EQ(award.keys, c.keys);
        EXPECT_EQ(award.badge, c.badge);

        // A window books only its first result, so each row needs a scene of its own.
        WindowScene scene;
        scene.book.network = c.network;
        scene.book.difficulty = c.difficulty;
        scene.book.players = c.players;
        scene.book.doubleKeys = c.doubleKeys;
        scene.window->InitBlock({"W", 1, "", 0, c.won}, {"L", 1, "", 0, c.lost});
        EXPECT_EQ(scene.book.keys, c.keys);
        EXPECT_EQ(scene.window->KeysActive->ActiveSelf(), c.keys > 0);
        EXPECT_EQ(scene.window->KeysInactive->ActiveSelf(), c.keys == 0);
        // Dropping the five characters of keys_ leaves x2 or x4 as the text, so the row with 8
        // keys reads x4. The condition also guards substr, which throws when the start lies past
        // the end, as it would for the empty badge.
        if (c.keys > 0) EXPECT_EQ(scene.window->KeysCount->Text(), std::string(c.badge).substr(5));
    }
}

TEST(GameOverWindow, NetworkGamesHideContinue) {
    WindowScene scene;
    scene.book.network = true;
    scene.window->InitBlock({"Me", 2, "", 0, true}, {"Left early", 2, "", 0, false});
    EXPECT_EQ(scene.book.bookings.front(), Booking::NetworkWon);
    EXPECT_FALSE(scene.window->buttonContinue->ActiveSelf());
    EXPECT_FLOAT_EQ(scene.window->buttonMenu->layout.anchoredPosition.x, 0);
    EXPECT_FALSE(scene.window->loserBlock->ActiveSelf());
}

TEST(GameOverWindow, SolitaireRecordsShowTheNewRowWithItsTruePlace) {
    // 90 moves beat the best of 100 in both runs; 30 seconds beat the best of 100 and 500 do not.
    // So the first best image shows both times and the second only with 30.
    for (int seconds : {30, 500}) {
        WindowScene scene(true);
        for (int i = 0; i < 8; ++i) scene.book.log.push_back({i + 1, 86400 * 400, 100, 100 + i * 10});
        scene.book.bestMoves = 100;
        scene.book.bestSeconds = 100;
        scene.window->InitSolitaire(90, seconds);
        // Eight records are stored before the new result comes in, yet the list stops at seven
        // rows.
        EXPECT_EQ(scene.window->RecordRows(), 7);
        EXPECT_EQ(scene.window->SolitaireStatValue1->Text(), "90");
        EXPECT_TRUE(scene.window->SolitaireBestImage1->ActiveSelf());
        EXPECT_EQ(scene.window->SolitaireBestImage2->ActiveSelf(), seconds == 30);
        EXPECT_EQ(scene.book.keys, 2);
        EXPECT_FALSE(scene.window->buttonContinue->ActiveSelf());
    }
}

TEST(GameOverWindow, ServerRecordsReplaceTheLocalOnes) {
    WindowScene scene(true);
    scene.book.personId = 5;
    scene.window->InitSolitaire(50, 60);
    ASSERT_EQ(scene.book.statsRequests.size(), 1u);
    EXPECT_EQ(scene.book.statsRequests.front(), std::make_pair(50, 60));
    // The book keeps the callback and the test calls it by hand, so the test chooses when and how
    // often the server answers.
    ASSERT_TRUE(scene.book.statsReply);
    // A failed or empty reply leaves the local list.
    scene.book.statsReply("");
    scene.book.statsReply("{\"other\":1}");
    scene.world.Step(0.01);
    EXPECT_EQ(scene.window->RecordRows(), 1);
    scene.book.statsReply(
        R"({"best_results":[{"player_id":"5","name":"<b>A","level_new":"3","position":"1","date":"0","moves":"40","time":"61"},)"
        R"({"player_id":"6","name":"B","level_new":"2","position":"2","date":"0","moves":"41","time":"62"}]})");
    scene.world.Step(0.01);
    EXPECT_EQ(scene.window->RecordRows(), 2);
    // A reply that comes after the window has gone does nothing.
    scene.window->Owner().Destroy();
    scene.world.Step(0.01);
    // The book still holds the callback of the destroyed window. No expectation follows, since the
    // call itself must get through without touching that window.
    scene.book.statsReply(R"({"best_results":[]})");
}

TEST(GameOverWindow, Texts) {
    // Seconds are not padded: 125 is 2 minutes and 5 seconds, written 2:5.
    EXPECT_EQ(ShortTime(59), "0:59");
    EXPECT_EQ(ShortTime(60), "1:0");
    EXPECT_EQ(ShortTime(125), "2:5");
    EXPECT_EQ(ShortDate(0), "01.01.1970");
    // 951782400 is 11016 days of 86400 seconds, which falls on the leap day of a century year
    // divisible by 400.
    EXPECT_EQ(ShortDate(951782400), "29.02.2000");
    EXPECT_EQ(NameWithLevel("<b>x", 0), engine::Label::Escape("<b>x"));
    EXPECT_EQ(NameWithLevel("x", 4), "x <color=#FFC000>[4]</color>");
}

}  // namespace
}  // namespace tarvik
