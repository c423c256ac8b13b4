/*
 * Checks what the player profile holds after its start and after direct calls on it. Most tests
 * build a ProfileFixture, put values into its metrics, and let one Step run the start that copies
 * them into the player's fields. Assertions then compare the fields in memory with the stored
 * variables, since a change has to reach both.
 */
#include "profile/profile_fixture.h"

#include "engine/ui/label.h"

using namespace tarvik;
using namespace tarvik::testing;

TEST(NextGame, StartsAsPassingVariantForTwoAtTheStoredDifficulties) {
    ProfileFixture f;
    f.metrics->SetVariable("diff_level", 3);
    f.metrics->SetVariable("diff_2048", 2);
    f.Step();
    EXPECT_EQ(f.player->gameTypeName, "perevodnoy");
    EXPECT_EQ(f.player->gameTypeID, 1);
    EXPECT_EQ(f.player->gameTypeScene, "SinglePlayer");
    EXPECT_EQ(f.player->playersCount, 2);
    EXPECT_FALSE(f.player->is_network);
    EXPECT_EQ(f.player->gameTypeDiffLevel, 3);
    EXPECT_EQ(f.player->game2048DiffLevel, 2);
    EXPECT_EQ(f.player->gameBlocksDiffLevel, 4);  // the declared default
    // The fields outlive a scene load: "Main" survives it.
    f.player->autoShowNetworkSelect = true;
    f.world.RegisterScene("MainMenu", [](engine::SceneObject&) {});
    f.world.LoadScene("MainMenu");
    f.Step();
    EXPECT_TRUE(f.player->autoShowNetworkSelect);
}

TEST(Currencies, KeysAndCrystalsNeverGoBelowZero) {
    ProfileFixture f;
    f.Step();
    auto& label = f.world.CreateRoot("KeysValueMenu").Add<engine::Label>("");
    f.metrics->SetVariable("keys", 4);
    f.metrics->SetVariable("crystals", 3);

    EXPECT_TRUE(f.player->changeKeys(3));
    EXPECT_EQ(f.player->keys, 7);
    // No Step lies between the call and this check, so changeKeys itself has to refresh the label.
    EXPECT_EQ(label.Text(), "7/5");
    EXPECT_TRUE(f.player->changeKeys(-7));
    EXPECT_EQ(f.player->keys, 0);
    // A refused change returns false and leaves the amount alone; it isn't cut down to what is
    // there.
    EXPECT_FALSE(f.player->changeKeys(-1));
    EXPECT_EQ(f.Number("keys"), 0);

    EXPECT_FALSE(f.player->changeCrystals(-5));
    EXPECT_EQ(f.player->crystals, 3);
    EXPECT_EQ(f.Number("crystals"), 3);
    EXPECT_TRUE(f.player->changeCrystals(-3));
    EXPECT_EQ(f.player->crystals, 0);
}

TEST(Profile, WholeNumbersPastTwoToTheTwentyFourStayExact) {
    ProfileFixture f;
    // 16777217 is 2^24 + 1, the first whole number that a 32-bit float can't hold: it would come
    // back as 16777216.
    f.metrics->SetVariable("id", 16777217);
    f.metrics->SetVariable("keys", 16777217);
    f.Step();
    EXPECT_EQ(f.player->id, 16777217);
    EXPECT_TRUE(f.player->changeKeys(2));
    EXPECT_EQ(f.player->keys, 16777219);
    f.player->getPlayerData(true);
    ASSERT_EQ(f.Sent("getUserData").size(), 1u);
    EXPECT_EQ(FieldOf(f.Sent("getUserData")[0], "id"), "16777217");
    EXPECT_EQ(FieldOf(f.Sent("getUserData")[0], "keys"), "16777219");
}

TEST(Profile, FirstStartNamesThePlayerAndBooksUnfinishedGamesAsLost) {
    ProfileFixture f({{.id = 1, .type = 1, .number = 10}});
    f.metrics->SetVariable("level_progress", 4);
    f.metrics->AddRowData(MetricsTypes::single_stats{
        .dict_gametype_id = 2, .games = 10, .wins = 4, .neutrals = 1, .loses = 3, .winrow = 2, .best = 3});
    f.metrics->AddRowData(MetricsTypes::single_stats{
        .dict_gametype_id = 5, .games = 6, .wins = 2, .neutrals = 0, .loses = 4, .winrow = 0, .best = 1});
    f.Step();
    EXPECT_EQ(f.player->username, "Player");
    EXPECT_EQ(f.metrics->GetVariable("username").text, "Player");
    // Ten games less 4 wins, 1 draw and 3 losses leave 2 without a result, so the losses go from 3
    // to 5 and the run of wins ends.
    EXPECT_EQ(f.Stats(2)->loses, 5);
    EXPECT_EQ(f.Stats(2)->winrow, 0);
    EXPECT_EQ(f.Stats(5)->loses, 4);  // as many losses as missing games: left alone
    EXPECT_EQ(f.Number("level_progress"), 0);
    EXPECT_EQ(f.player->maxLevel, 1);
}

TEST(Profile, Md5SumIsLowercaseHex) {
    EXPECT_EQ(PlayerData::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(PlayerData::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Six Cyrillic letters are twelve bytes in UTF-8, yet the digest stays at 16 bytes, two hex
    // digits each.
    EXPECT_EQ(PlayerData::Md5Sum("пароль").size(), 32u);
}
