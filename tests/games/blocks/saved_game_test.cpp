/*
 * Checks the text form of a saved game: the exact document written, the documents refused when
 * read, and what StartGame makes of a good, a damaged or a mismatched one. Reading only reports a
 * status, while StartGame turns that into a game to play and says through clearSave whether the
 * stored text has to go.
 */
#include "games/blocks/saved_game.h"

#include <gtest/gtest.h>

#include "games/seeded.h"

namespace blocks {
namespace {

using tarvik::testing::Seeded;

TEST(SavedGameBlock, WritesTheDocumentInItsOrder) {
    RandomRange random = Seeded{1};
    // The cells are given out of order and come back sorted by column and then row. x and y are
    // parallel arrays, so (1, 8), (1, 9), (2, 9) become [1,1,2] and [8,9,9].
    const Game game = RestoredGame(2, 45, {{2, 9}, {1, 9}, {1, 8}}, {12, 0, 37}, random).game;
    EXPECT_EQ(WriteSavedGame(game), R"({"d":2,"p":45,"x":[1,1,2],"y":[8,9,9],"bf":[12,0,37]})");
    const SavedGameRead read = ReadSavedGame(WriteSavedGame(game));
    ASSERT_EQ(read.status, SaveStatus::Ok);
    EXPECT_EQ(read.game, (SavedGameBlock{2, 45, {{1, 8}, {1, 9}, {2, 9}}, {12, 0, 37}}));
}

TEST(SavedGameBlock, RejectsADamagedDocument) {
    const std::vector<std::string> damaged = {
        "not json",
        R"("text")",
        R"({"d":2,"p":45,"x":[1,1,2],"y":[8,9],"bf":[12,0,37]})",  // unequal arrays
        R"({"d":2,"p":45,"x":[1],"y":[8,9],"bf":[12,0,37]})",      // unequal arrays
        R"({"d":2,"p":45,"x":[10],"y":[8],"bf":[12,0,37]})",       // off the board
        R"({"d":2,"p":45,"x":[1],"y":[0],"bf":[12,0,37]})",        // off the board
        R"({"d":2,"p":45,"x":[1,1],"y":[8,8],"bf":[12,0,37]})",    // one cell twice
        R"({"d":2,"p":45,"x":[1],"y":[8],"bf":[46,0,37]})",        // no such figure
        R"({"d":2,"p":45,"x":[1],"y":[8],"bf":[-1,0,37]})",        // no such figure
        R"({"d":2,"p":45,"x":[1],"y":[8],"bf":[12,37]})",          // two slots
        R"({"d":2,"p":45,"x":[1],"y":[8],"bf":[0,0,0]})",          // nothing to play
        R"({"d":2,"p":-3,"x":[1],"y":[8],"bf":[12,0,37]})",        // negative points
        R"({"d":"2","p":45,"x":[1],"y":[8],"bf":[12,0,37]})",      // not an integer
        R"({"d":2,"p":45,"y":[8],"bf":[12,0,37]})",                // a member missing
    };
    RandomRange random = Seeded{5};
    for (const std::string& text : damaged) {
        EXPECT_EQ(ReadSavedGame(text).status, SaveStatus::Damaged) << text;
        // Damage is reported in fault and does not throw: the caller gets a start that is not
        // restored, with the save marked for clearing.
        const GameStart start = StartGame(2, text, random);
        EXPECT_FALSE(start.restored);
        EXPECT_TRUE(start.clearSave);
        EXPECT_FALSE(start.fault.empty());
    }
}

TEST(SavedGameBlock, RestoresOnlyAtTheSameDifficulty) {
    RandomRange random = Seeded{7};
    const std::string text = R"({"d":2,"p":45,"x":[1,1,2],"y":[8,9,9],"bf":[12,0,37]})";
    const GameStart same = StartGame(2, text, random);
    ASSERT_TRUE(same.restored);
    EXPECT_EQ(same.game.points, 45);
    // The document holds no turn number and no earlier position, so a restored game counts from 0
    // and has nothing to undo.
    EXPECT_EQ(same.game.turnNumber, 0);
    EXPECT_FALSE(CanUndo(same.game));
    EXPECT_TRUE(same.refreshLeaderboard);  // turn 0 counts as a multiple of 30

    const GameStart other = StartGame(3, text, random);
    EXPECT_FALSE(other.restored);
    EXPECT_TRUE(other.clearSave);
    // Another difficulty is no damage: the save is dropped and a new game starts, but no fault is
    // reported.
    EXPECT_TRUE(other.fault.empty());
    EXPECT_EQ(other.game.difficulty, 3);
}

}  // namespace
}  // namespace blocks
