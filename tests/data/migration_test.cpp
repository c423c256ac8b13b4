#include "data/data_manager.h"
#include "data/metrics_types.h"

#include "data/test_files.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace tarvik {
namespace {

using MetricsTypes::single_stats;
using MetricsTypes::var_settings;
using testing::PlayerSettings;
using testing::Scalar;
using testing::TestFolder;

// A player's database as an older version left it at schema version 1: `single_stats` lacks `best` and has a
// column the current version dropped, a table whose record type is gone, `var_settings`, and `Variables` with
// its AUTOINCREMENT bookkeeping in `sqlite_sequence`.
void WriteVersionOne(const std::string& path) {
    SQLite::Database raw(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec("CREATE TABLE _db_info ( name TEXT, number INTEGER, text TEXT )");
    raw.exec("INSERT INTO _db_info VALUES ('db_version', 1, NULL)");
    raw.exec(
        "CREATE TABLE single_stats (id INTEGER PRIMARY KEY, dict_gametype_id INTEGER, games INTEGER, "
        "retired INTEGER, wins INTEGER, neutrals INTEGER, loses INTEGER, winrow INTEGER)");
    raw.exec("INSERT INTO single_stats VALUES (1, 4, 10, 77, 4, 1, 3, 0), (2, 2, 6, 77, 6, 0, 0, 6)");
    raw.exec("CREATE TABLE tournament_log (id INTEGER PRIMARY KEY, place INTEGER)");
    raw.exec("INSERT INTO tournament_log VALUES (1, 3)");
    raw.exec("CREATE TABLE var_settings (id INTEGER PRIMARY KEY, name TEXT, value TEXT)");
    raw.exec("INSERT INTO var_settings VALUES (1, 'playerid', '4242')");
    raw.exec(
        "CREATE TABLE Variables ( id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, number INTEGER, text TEXT "
        ")");
    raw.exec(
        "INSERT INTO Variables (name, number, text) VALUES ('id', 0, NULL), ('keys', 31, NULL), "
        "('username', 0, 'Ann')");
}

// What every migrated copy of the file above must hold.
void ExpectMigrated(DataManager& metrics, const std::string& path) {
    EXPECT_EQ(metrics.StoredVersion(), 2);
    auto rows = metrics.GetTableData<single_stats>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->games, 10);
    EXPECT_EQ(rows[0]->loses, 3);
    EXPECT_EQ(rows[1]->winrow, 6);
    EXPECT_EQ(rows[1]->best, 0);  // new column, empty
    EXPECT_EQ(metrics.GetRowData<var_settings>(1)->value, "4242");
    EXPECT_EQ(metrics.GetVariable("keys").number, 31);
    EXPECT_EQ(metrics.GetVariable("username").text, "Ann");
    EXPECT_FALSE(metrics.HasTable("tournament_log"));
    EXPECT_TRUE(metrics.HasTable("sqlite_sequence"));
    EXPECT_TRUE(metrics.HasTable("SceneOpeningNumber"));
    for (const Column& column : metrics.tables().at("single_stats").columns)
        EXPECT_NE(column.name, "retired");
    EXPECT_EQ(Scalar(path, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'Old%'"), "0");
}

TEST(Migration, NewVersionAddsAndDropsColumnsAndKeepsRows) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    WriteVersionOne(path);
    {
        DataManager metrics(PlayerSettings(path, 2));
        ExpectMigrated(metrics, path);
        metrics.AddRowData(single_stats{.dict_gametype_id = 9, .best = 5});
    }
    DataManager again(PlayerSettings(path, 2));  // same version: nothing changes
    EXPECT_EQ(again.GetTableData<single_stats>().size(), 3u);
    EXPECT_EQ(again.GetRowData<single_stats>(3)->best, 5);
}

// At the same version no table is rebuilt or dropped; a record table that the file has lost is made again,
// empty, so that reading it does not fail for the whole run.
TEST(Migration, SameVersionKeepsTheSchemaAndMakesLostTablesAgain) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    WriteVersionOne(path);
    DataManager metrics(PlayerSettings(path, 1));
    EXPECT_TRUE(metrics.HasTable("tournament_log"));
    EXPECT_EQ(metrics.GetTableData<single_stats>().size(), 2u);
    ASSERT_TRUE(metrics.HasTable("SceneOpeningNumber"));
    EXPECT_TRUE(metrics.GetTableData<MetricsTypes::SceneOpeningNumber>().empty());
    EXPECT_EQ(metrics.StoredVersion(), 1);
}

// Stops the migration at each of its statements in turn: every time the file must still open with all of its
// rows, at its old version, and migrate whole at the next start.
TEST(Migration, FailureAtAnyStatementLosesNothing) {
    TestFolder folder;
    const std::string pristine = folder.File("pristine.db");
    WriteVersionOne(pristine);

    std::vector<std::string> statements;
    {
        const std::string path = folder.File("count.db");
        std::filesystem::copy_file(pristine, path);
        auto settings = PlayerSettings(path, 2);
        settings.beforeUpkeepStatement = [&](const std::string& sql) { statements.push_back(sql); };
        DataManager counted(settings);
    }
    ASSERT_GT(statements.size(), 20u);  // every record table, the drops, the version

    for (std::size_t failAt = 0; failAt < statements.size(); ++failAt) {
        SCOPED_TRACE("failing at statement " + std::to_string(failAt) + ": " + statements[failAt]);
        const std::string path = folder.File("fail" + std::to_string(failAt) + ".db");
        std::filesystem::copy_file(pristine, path);
        auto settings = PlayerSettings(path, 2);
        std::size_t seen = 0;
        settings.beforeUpkeepStatement = [&](const std::string&) {
            if (seen++ == failAt) throw std::runtime_error("disk unplugged");
        };
        EXPECT_THROW(DataManager failing(settings), std::runtime_error);

        EXPECT_EQ(Scalar(path, "SELECT number FROM _db_info WHERE name = 'db_version'"), "1");
        EXPECT_EQ(Scalar(path, "SELECT COUNT(*) FROM single_stats WHERE retired = 77"), "2");
        EXPECT_EQ(Scalar(path, "SELECT COUNT(*) FROM tournament_log"), "1");
        EXPECT_EQ(Scalar(path, "SELECT COUNT(*) FROM var_settings"), "1");

        DataManager reopened(PlayerSettings(path, 2));
        ExpectMigrated(reopened, path);
    }
}

// An older program renamed a table to Old_<name>, made the new table and copied the rows back in a later,
// separate step; a file it left in between keeps the rows only in Old_<name>.
TEST(Migration, RecoversRowsLeftInAnOldCopyOfATable) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    WriteVersionOne(path);
    {
        SQLite::Database raw(path, SQLite::OPEN_READWRITE);
        raw.exec("ALTER TABLE single_stats RENAME TO Old_single_stats");
        raw.exec(
            "CREATE TABLE single_stats (id INTEGER PRIMARY KEY, dict_gametype_id INTEGER, games INTEGER, "
            "wins INTEGER, neutrals INTEGER, loses INTEGER, winrow INTEGER, best INTEGER)");
    }
    DataManager metrics(PlayerSettings(path, 2));
    ExpectMigrated(metrics, path);
}

}  // namespace
}  // namespace tarvik
