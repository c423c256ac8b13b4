/*
 * Checks how DataManager stores named variables, each with a number and an optional text, in the
 * Variables table of a player file. Tests open a manager on a file in their own folder, write
 * through SetVariable and read back through GetVariable. Where the file itself matters, a second
 * SQLite connection reads or changes it directly, or the manager is destroyed and another one
 * opened on the same path. Together they cover value fidelity, the declared list being applied at
 * start, caching, and the errors for a missing variable or table.
 */
#include "data/data_manager.h"

#include "data/test_files.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tarvik {
namespace {

using testing::PlayerSettings;
using testing::Scalar;
using testing::TestFolder;

TEST(Variables, ReadsAreCopiesAndWritesKeepTheOtherField) {
    TestFolder folder;
    DataManager metrics(PlayerSettings(folder.File("metrics.bytes")));

    // Changing the returned object must not reach the manager: the next read still gives the
    // declared default of 5.
    DataVariable first = metrics.GetVariable("keys");
    first.number = 1000;
    EXPECT_EQ(metrics.GetVariable("keys").number, 5);

    // Text goes in first and the number second, so a number write that cleared the text would show
    // up here.
    metrics.SetVariable("keys", std::string_view("note"));
    metrics.SetVariable("keys", 8);
    DataVariable keys = metrics.GetVariable("keys");
    EXPECT_EQ(keys.number, 8);
    EXPECT_EQ(keys.text, "note");

    // Neither this name nor "ratio" below is declared in the settings: a write creates the
    // variable, while reading an unknown one throws. Booleans are kept as 1 and 0, and 0.25 is
    // exact in binary, so it can be compared without a tolerance.
    metrics.SetVariable("sound_state", true);
    EXPECT_EQ(metrics.GetVariable("sound_state").number, 1);
    metrics.SetVariable("sound_state", false);
    EXPECT_EQ(metrics.GetVariable("sound_state").number, 0);
    metrics.SetVariable("ratio", 0.25f);
    EXPECT_EQ(metrics.GetVariable("ratio").number, 0.25);

    DataVariable whole{.name = "username", .number = 3, .text = "Ann"};
    metrics.SetVariable(whole);
    DataVariable stored = metrics.GetVariable("username");
    EXPECT_EQ(stored.number, 3);
    EXPECT_EQ(stored.text, "Ann");
    EXPECT_EQ(stored.id, 0);

    // The exact message is part of the check, hence a catch block; the failure line is reached
    // only if nothing was thrown.
    try {
        metrics.GetVariable("missing");
        ADD_FAILURE() << "a missing variable was read";
    } catch (const DataManagerException& e) {
        EXPECT_STREQ(e.what(), "Variable with name 'missing' is not exists");
    }
}

TEST(Variables, TextIsParsedAsJsonWhenItIsJson) {
    TestFolder folder;
    DataManager metrics(PlayerSettings(folder.File("metrics.bytes")));
    metrics.SetVariable("cups_array", std::string_view(R"({"1":2,"6":1})"));
    DataVariable cups = metrics.GetVariable("cups_array");
    // Must stop the test when empty, because the next line dereferences the node.
    ASSERT_TRUE(cups.node);
    EXPECT_EQ((*cups.node)["1"], 2);

    // A bare word is not valid JSON, so the text is stored but no node is made.
    metrics.SetVariable("username", std::string_view("Player"));
    EXPECT_FALSE(metrics.GetVariable("username").node);
    EXPECT_FALSE(metrics.GetVariable("id").node);  // no text at all
}

// Player ids, registration times and balances are whole numbers that a 32-bit float cannot all hold.
TEST(Variables, WholeNumbersStayExactAcrossStarts) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    // A 32-bit float holds every whole number only up to 16,777,216, so the first value would come
    // back one lower and 1,767,225,601 would become 1,767,225,600. The last is 2^53 - 1, still
    // exact in a double.
    const double values[] = {16'777'217, 1'767'225'601, -16'777'219, 9'007'199'254'740'991.0};
    const auto settings = PlayerSettings(path, 1,
                                         {{"id", 0, std::nullopt},
                                          {"registered", 0, std::nullopt},
                                          {"keys", 0, std::nullopt},
                                          {"big", 0, std::nullopt},
                                          {"half", 0, std::nullopt}});
    {
        // This manager is destroyed at the end of the block, so the reads below come from what
        // reached the file and not from its memory.
        DataManager metrics(settings);
        metrics.SetVariable("id", 16'777'217);
        metrics.SetVariable("registered", std::int64_t{1'767'225'601});
        metrics.SetVariable("keys", -16'777'219);
        metrics.SetVariable("big", 9'007'199'254'740'991.0);
        metrics.SetVariable("half", 2.5);
    }
    DataManager metrics(settings);
    EXPECT_EQ(metrics.GetVariable("id").number, values[0]);
    EXPECT_EQ(metrics.GetVariable("id").Integer(), 16'777'217);
    EXPECT_EQ(metrics.GetVariable("registered").number, values[1]);
    EXPECT_EQ(metrics.GetVariable("keys").number, values[2]);
    EXPECT_EQ(metrics.GetVariable("big").number, values[3]);
    EXPECT_EQ(metrics.GetVariable("half").number, 2.5);
    // SQLite keeps a storage type per value, not just per column: whole numbers must lie in the
    // file as integers, while 2.5 stays real in the same column.
    EXPECT_EQ(Scalar(path, "SELECT typeof(number) FROM Variables WHERE name = 'id'"), "integer");
    EXPECT_EQ(Scalar(path, "SELECT typeof(number) FROM Variables WHERE name = 'half'"), "real");
}

TEST(Variables, FilesWrittenWithFloatNumbersStillLoad) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    {
        // Builds the file by hand, with the version row set to 1 to match the default of
        // PlayerSettings. The block closes this connection before the manager opens the file.
        SQLite::Database raw(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw.exec("CREATE TABLE _db_info ( name TEXT, number INTEGER, text TEXT )");
        raw.exec("INSERT INTO _db_info VALUES ('db_version', 1, NULL)");
        raw.exec(
            "CREATE TABLE Variables ( id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, number INTEGER, text "
            "TEXT )");
        // The second number is 0.1 after passing through a 32-bit float. It differs from the
        // double 0.1 by about 1.5e-9, well inside the tolerance used below.
        raw.exec(
            "INSERT INTO Variables (name, number, text) VALUES ('id', 16777216.0, NULL), "
            "('keys', 0.100000001490116, NULL), ('username', 0, 'Ann')");
    }
    DataManager metrics(PlayerSettings(path));
    EXPECT_EQ(metrics.GetVariable("id").Integer(), 16'777'216);
    EXPECT_NEAR(metrics.GetVariable("keys").number, 0.1, 1e-7);
    EXPECT_EQ(metrics.GetVariable("username").text, "Ann");
}

TEST(Variables, DeclarationIsKeptInStepAtEveryWritableStart) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    {
        DataManager metrics(PlayerSettings(path));
        metrics.SetVariable("keys", 12);
    }
    // Same version as before, so the change of list alone must take effect: "keys" is in both
    // lists, "level" is added, "id" and "username" are gone, which leaves two rows.
    DataManager metrics(PlayerSettings(path, 1, {{"keys", 5, std::nullopt}, {"level", 1, std::nullopt}}));
    EXPECT_EQ(metrics.GetVariable("keys").number, 12);              // kept its value
    EXPECT_EQ(metrics.GetVariable("level").number, 1);              // new, with its default
    EXPECT_THROW(metrics.GetVariable("id"), DataManagerException);  // no longer declared
    EXPECT_EQ(Scalar(path, "SELECT COUNT(*) FROM Variables"), "2");
}

TEST(Variables, TableMadeDuringThisStartIsUsableAtOnce) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    { DataManager first(PlayerSettings(path, 1, {})); }  // at the current version, without Variables
    // The rest proves nothing if the table already exists, so the test stops here in that case.
    ASSERT_EQ(Scalar(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Variables'"), "0");

    // Now variables are declared, and this same start has to create the table, fill in the
    // defaults and be ready for reads and writes.
    DataManager metrics(PlayerSettings(path, 1));
    EXPECT_EQ(metrics.GetVariable("keys").number, 5);
    metrics.SetVariable("keys", 6);
    EXPECT_EQ(metrics.GetVariable("keys").number, 6);
}

TEST(Variables, WithoutCacheEveryReadAsksTheFile) {
    TestFolder folder;
    auto settings = PlayerSettings(folder.File("metrics.bytes"));
    settings.enableDataCaching = false;
    DataManager metrics(settings);
    metrics.SetVariable("keys", 3);
    {
        // Changes the row behind the open manager; without a cache its next read must give 4, not
        // the 3 it wrote itself.
        SQLite::Database raw(settings.path, SQLite::OPEN_READWRITE);
        raw.exec("UPDATE Variables SET number = 4 WHERE name = 'keys'");
    }
    EXPECT_EQ(metrics.GetVariable("keys").number, 4);

    settings.enableDataCaching = true;
    DataManager cached(settings);
    // Matches the file as it was when this manager started; the later change to 9 must stay
    // unseen.
    EXPECT_EQ(cached.GetVariable("keys").number, 4);
    {
        SQLite::Database raw(settings.path, SQLite::OPEN_READWRITE);
        raw.exec("UPDATE Variables SET number = 9 WHERE name = 'keys'");
    }
    EXPECT_EQ(cached.GetVariable("keys").number, 4);  // served from the cache
}

TEST(Variables, NeedTheTable) {
    TestFolder folder;
    // An empty declaration leaves the file without a Variables table.
    DataManager metrics(PlayerSettings(folder.File("metrics.bytes"), 1, {}));
    // The plus turns each lambda into a plain function pointer. Every lambda has its own type, and
    // the braced list needs a single one.
    for (auto operation :
         {+[](DataManager& m) { m.GetVariable("keys"); }, +[](DataManager& m) { m.SetVariable("keys", 1); },
          +[](DataManager& m) { m.SetVariable(DataVariable{.name = "keys"}); }}) {
        try {
            operation(metrics);
            ADD_FAILURE() << "worked without a Variables table";
        } catch (const DataManagerException& e) {
            EXPECT_STREQ(e.what(), "Table Variables is not detected");
        }
    }
}

}  // namespace
}  // namespace tarvik
