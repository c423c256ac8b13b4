/*
 * Covers the text form of a 2048 game and the decision made from it. What WriteSavedGame writes
 * must read back as the same game, and ReadSavedGame answers with a status and an error when the
 * text breaks a rule. StartGame builds on that reading: it either restores the board or deals a
 * new one, and it says separately whether the stored text is to be cleared and whether there was a
 * fault to report.
 */
#include "games/game2048/saved_game.h"

#include <gtest/gtest.h>

#include "games/seeded.h"

namespace game2048 {
namespace {

using tarvik::testing::Seeded;

TEST(SavedGame2048, WritesTheDocumentInItsOrder) {
    const Game game = RestoredGame(4, 12, {{1, 2, 2}, {3, 2, 4}});
    // The arrays run in parallel: the second tile is x[1], y[1], v[1], so 3, 2 and 4.
    EXPECT_EQ(WriteSavedGame(game), R"({"d":4,"p":12,"x":[1,3],"y":[2,2],"v":[2,4]})");
    const SavedGameRead read = ReadSavedGame(WriteSavedGame(game));
    ASSERT_EQ(read.status, SaveStatus::Ok);
    EXPECT_EQ(read.game, (SavedGame{4, 12, {{1, 2, 2}, {3, 2, 4}}}));
}

TEST(SavedGame2048, RejectsADamagedDocument) {
    // From the third entry on, each text is a valid save with one thing spoiled, so that one thing
    // must cause the refusal.
    const std::vector<std::string> damaged = {
        "{",
        "[]",
        R"({"d":4,"p":12,"x":[1,3],"y":[2],"v":[2,4]})",       // unequal arrays
        R"({"d":4,"p":12,"x":[1,3],"y":[2,2],"v":[2,4,8]})",   // unequal arrays
        R"({"d":4,"p":12,"x":[1,5],"y":[2,2],"v":[2,4]})",     // off the board
        R"({"d":4,"p":12,"x":[0],"y":[1],"v":[2]})",           // off the board
        R"({"d":4,"p":12,"x":[1,1],"y":[2,2],"v":[2,4]})",     // one cell twice
        R"({"d":4,"p":12,"x":[1],"y":[2],"v":[3]})",           // not a power of two
        R"({"d":4,"p":12,"x":[1],"y":[2],"v":[1]})",           // below a tile
        R"({"d":4,"p":12,"x":[1],"y":[2],"v":[4096]})",        // beyond the win
        R"({"d":5,"p":12,"x":[1],"y":[2],"v":[2]})",           // no such side
        R"({"d":4,"p":-1,"x":[1],"y":[2],"v":[2]})",           // negative points
        R"({"d":4,"p":12,"x":[],"y":[],"v":[]})",              // no tile at all
        R"({"d":4,"p":12,"x":[1.5],"y":[2],"v":[2]})",         // not an integer
        R"({"d":4,"p":12,"x":[1],"y":[2]})",                   // a member missing
        R"({"d":4,"p":99999999999,"x":[1],"y":[2],"v":[2]})",  // beyond an int
    };
    RandomRange random = Seeded{5};
    for (const std::string& text : damaged) {
        const SavedGameRead read = ReadSavedGame(text);
        EXPECT_EQ(read.status, SaveStatus::Damaged) << text;
        EXPECT_FALSE(read.error.empty());
        const GameStart start = StartGame(4, text, random);
        EXPECT_FALSE(start.restored);
        EXPECT_TRUE(start.clearSave);
        EXPECT_FALSE(start.fault.empty());
        EXPECT_EQ(start.game.tiles.size(), 2u);
    }
}

TEST(SavedGame2048, RestoresOnlyOnTheSameSide) {
    RandomRange random = Seeded{9};
    const std::string text = R"({"d":4,"p":12,"x":[1,3],"y":[2,2],"v":[2,4]})";
    // Level 3 gives a side of 4, which matches d in the text.
    const GameStart same = StartGame(BoardSide(3), text, random);
    EXPECT_TRUE(same.restored);
    EXPECT_FALSE(same.clearSave);
    EXPECT_EQ(same.game.points, 12);
    EXPECT_EQ(same.game.current, same.game.older);  // undo cannot go back past the restore

    // Level 1 gives a side of 8. The text is sound but does not fit, so it is cleared without a
    // fault.
    const GameStart other = StartGame(BoardSide(1), text, random);
    EXPECT_FALSE(other.restored);
    EXPECT_TRUE(other.clearSave);
    EXPECT_TRUE(other.fault.empty());
    EXPECT_EQ(other.game.side, 8);

    // With no text there is nothing to restore and nothing to clear.
    const GameStart none = StartGame(4, "", random);
    EXPECT_FALSE(none.restored || none.clearSave);
}

}  // namespace
}  // namespace game2048
