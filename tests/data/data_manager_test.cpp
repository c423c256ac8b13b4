/*
 * Tests the record store over SQLite: creating tables and variables, row access, transactions and
 * read-only content. Several tests open a second manager or a raw connection on the same file, to
 * tell what was written from what only sits in memory. The RowAccess tests run once with the row
 * cache and once without, so they hold what must not depend on it, while separate tests pin down
 * where the two modes differ.
 */
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/l10n_types.h"
#include "data/metrics_types.h"

#include "data/test_files.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

using MetricsTypes::SceneOpeningNumber;
using MetricsTypes::single_stats;
using testing::PlayerSettings;
using testing::Scalar;
using testing::TestFolder;

// Leaves the id at its default so that AddRowData assigns the next one; tests that need a certain
// id set it on the returned record.
std::shared_ptr<single_stats> Stats(std::int32_t game, std::int32_t games) {
    auto row = std::make_shared<single_stats>();
    row->dict_gametype_id = game;
    row->games = games;
    return row;
}

TEST(DataManager, NewPlayerDatabaseGetsEveryTableAndVariable) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    DataManager metrics(PlayerSettings(path, 3));

    EXPECT_EQ(metrics.StoredVersion(), 3);
    // Goes through the registered record types instead of a fixed list, so a type added to the
    // namespace is checked as well.
    for (const RecordType& type : GetTypesInNamespace("MetricsTypes")) {
        EXPECT_TRUE(metrics.HasTable(type.name)) << type.name;
    }
    EXPECT_TRUE(metrics.HasTable("Variables"));
    // The table does exist in the file, but HasTable does not report it. That is why the version
    // is also read with a direct query below.
    EXPECT_FALSE(metrics.HasTable("_db_info"));
    EXPECT_EQ(metrics.GetVariable("keys").number, 5);
    EXPECT_EQ(metrics.GetVariable("username").text, "");
    EXPECT_EQ(Scalar(path, "SELECT number FROM _db_info WHERE name = 'db_version'"), "3");
}

TEST(DataManager, RefusesAnEmptyOrUnknownNamespace) {
    TestFolder folder;
    auto settings = PlayerSettings(folder.File("a.db"));
    settings.dataTypesNamespace = "";
    EXPECT_THROW(
        {
            try {
                DataManager manager(settings);
            } catch (const DataManagerException& e) {
                EXPECT_STREQ(e.what(), "Namespace of data types required");
                // Thrown again so that EXPECT_THROW sees it; the inner catch is there only to
                // compare the message.
                throw;
            }
        },
        DataManagerException);
    // One letter short of MetricsTypes: a misspelt namespace must be refused, not opened as a
    // database without record types.
    settings.dataTypesNamespace = "MetricTypes";
    EXPECT_THROW(DataManager manager(settings), DataManagerException);
}

// The behaviour that holds with and without the cache.
class RowAccess : public ::testing::TestWithParam<bool> {
  protected:
    // Gives the same path on every call within a test, so a second manager built from it reopens
    // the first one's file.
    DataManagerSettings Settings() {
        auto settings = PlayerSettings(folder.File("metrics.bytes"));
        settings.enableDataCaching = GetParam();
        return settings;
    }
    TestFolder folder;
};

TEST_P(RowAccess, AddGivesTheNextIdAndReadsBack) {
    DataManager metrics(Settings());
    for (int game = 1; game <= 5; ++game) EXPECT_EQ(metrics.AddRowData(Stats(game, game * 10)), game);
    EXPECT_EQ(metrics.AddRowData(Stats(9, 0)), 6);
    auto own = Stats(7, 0);
    own->id = 40;
    // An id set by the caller is kept, even if it leaves a gap: the ids are now 1 to 6 and 40,
    // which makes seven rows with 40 last.
    EXPECT_EQ(metrics.AddRowData(own), 40);
    EXPECT_EQ(metrics.GetLastID<single_stats>(), 40);

    auto rows = metrics.GetTableData<single_stats>();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.back()->id, 40);
    EXPECT_EQ(metrics.GetRowData<single_stats>(3)->games, 30);

    // Starts as true so that the check proves the call wrote false. This overload reports a
    // missing row by the flag and a null result; the one without the flag throws and carries the
    // id.
    bool exists = true;
    EXPECT_EQ(metrics.GetRowData<single_stats>(99, exists), nullptr);
    EXPECT_FALSE(exists);
    try {
        metrics.GetRowData<single_stats>(99);
        ADD_FAILURE() << "a missing row was read";
    } catch (const DataManagerException& e) {
        EXPECT_STREQ(e.what(), "No row with ID 99");
        EXPECT_EQ(e.rowID, 99);
    }
}

TEST_P(RowAccess, UpdateWritesThroughAndKeepsOrder) {
    {
        DataManager metrics(Settings());
        for (int game = 1; game <= 3; ++game) metrics.AddRowData(Stats(game, 0));
        auto row = metrics.GetRowData<single_stats>(2);
        row->wins = 4;
        metrics.UpdateRowData(row);
        auto rows = metrics.GetTableData<single_stats>();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1]->wins, 4);
    }
    DataManager reopened(Settings());
    EXPECT_EQ(reopened.GetRowData<single_stats>(2)->wins, 4);
}

TEST_P(RowAccess, UpdatingAMissingRowFailsAndLeavesNoPhantom) {
    DataManager metrics(Settings());
    metrics.AddRowData(Stats(1, 0));
    auto ghost = Stats(2, 8);
    ghost->id = 7;
    try {
        metrics.UpdateRowData(ghost);
        ADD_FAILURE() << "a missing row was updated";
    } catch (const DataManagerException& e) {
        EXPECT_STREQ(e.what(), "No row with ID 7");
    }
    // The refused record must not have slipped into the cached table either, so both the row count
    // and a lookup by id are checked.
    EXPECT_EQ(metrics.GetTableData<single_stats>().size(), 1u);
    bool exists = true;
    metrics.GetRowData<single_stats>(7, exists);
    EXPECT_FALSE(exists);

    ghost->id = 0;
    EXPECT_THROW(metrics.UpdateRowData(ghost), DataManagerException);
}

TEST_P(RowAccess, TableOfIdsAloneUpdatesAndDeletes) {
    DataManager metrics(Settings());
    MetricsTypes::purchased_companions bought;
    bought.id = 12;
    metrics.AddRowData(bought);
    // With no column besides the id, an update has nothing to set, yet it must succeed because the
    // row exists.
    metrics.UpdateRowData(std::make_shared<MetricsTypes::purchased_companions>(bought));
    metrics.DeleteRowData<MetricsTypes::purchased_companions>(12);
    EXPECT_TRUE(metrics.GetTableData<MetricsTypes::purchased_companions>().empty());
    EXPECT_THROW(metrics.DeleteRowData<MetricsTypes::purchased_companions>(0), DataManagerException);
}

TEST_P(RowAccess, LongColumnsKeepEveryDigit) {
    DataManager metrics(Settings());
    // The date is far above the 32-bit limit of about 4.29 billion, so narrowing it anywhere
    // between record, statement and column would change the number read back.
    SceneOpeningNumber opening{.scene_name = "MainMenu", .openings = 1, .date = 4'102'444'800'123LL};
    metrics.AddRowData(opening);
    DataManager reopened(Settings());
    EXPECT_EQ(reopened.GetRowData<SceneOpeningNumber>(1)->date, 4'102'444'800'123LL);
    EXPECT_EQ(reopened.GetRowData<SceneOpeningNumber>(1)->scene_name, "MainMenu");
}

TEST_P(RowAccess, RolledBackTransactionLeavesNoTrace) {
    DataManager metrics(Settings());
    metrics.AddRowData(Stats(1, 1));
    {
        DataManager::Transaction transaction(metrics);
        metrics.AddRowData(Stats(2, 2));
        auto row = metrics.GetRowData<single_stats>(1);
        // In the cached run this changes the very object the cache holds. The rollback therefore
        // has to bring back 1 in memory as well as in the file.
        row->games = 50;
        metrics.UpdateRowData(row);
        metrics.SetVariable("keys", 99);
        {
            DataManager::Transaction inner(metrics);
            metrics.AddRowData(Stats(3, 3));
            // Committing the inner transaction settles nothing by itself: row 3 disappears with
            // the outer one, which leaves a single row and `keys` at its initial 5.
            inner.Commit();
        }
    }  // not committed
    auto rows = metrics.GetTableData<single_stats>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->games, 1);
    EXPECT_EQ(metrics.GetVariable("keys").number, 5);

    {
        DataManager::Transaction transaction(metrics);
        metrics.AddRowData(Stats(2, 2));
        metrics.SetVariable("keys", 7);
        transaction.Commit();
    }
    // A fresh manager reads the file, which shows that the commit reached it and not just the
    // memory of the first manager.
    DataManager reopened(Settings());
    EXPECT_EQ(reopened.GetTableData<single_stats>().size(), 2u);
    EXPECT_EQ(reopened.GetVariable("keys").number, 7);
}

// Turns the parameter into a readable suffix, as in
// CacheOnAndOff/RowAccess.AddGivesTheNextIdAndReadsBack/Cached.
INSTANTIATE_TEST_SUITE_P(CacheOnAndOff, RowAccess, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Cached" : "Uncached"; });

TEST(DataManager, CachedReadsShareTheRecordUncachedReadsCopy) {
    TestFolder folder;
    auto settings = PlayerSettings(folder.File("metrics.bytes"));
    DataManager cached(settings);
    cached.AddRowData(Stats(1, 1));
    auto first = cached.GetRowData<single_stats>(1);
    // Comparing shared pointers compares addresses: by id, by table and by search, the cache hands
    // out one and the same object.
    EXPECT_EQ(first, cached.GetRowData<single_stats>(1));
    EXPECT_EQ(first, cached.GetTableData<single_stats>()[0]);
    EXPECT_EQ(first,
              cached.Find<single_stats>([](const single_stats& r) { return r.dict_gametype_id == 1; }));
    first->games = 77;  // not written: the cache shows it, the file does not
    EXPECT_EQ(Scalar(settings.path, "SELECT games FROM single_stats WHERE id = 1"), "1");

    cached.AddRowData(Stats(2, 2));
    // The copy keeps id 1 and so addresses the same row. After the update the cache holds this
    // object, and `first` is no longer what reads return.
    auto replacement = std::make_shared<single_stats>(*first);
    replacement->games = 3;
    cached.UpdateRowData(replacement);  // takes the old object's place
    EXPECT_EQ(cached.GetTableData<single_stats>()[0], replacement);
    EXPECT_EQ(cached.GetTableData<single_stats>().size(), 2u);

    settings.enableDataCaching = false;
    DataManager uncached(settings);
    auto a = uncached.GetRowData<single_stats>(1);
    auto b = uncached.GetRowData<single_stats>(1);
    EXPECT_NE(a, b);
    a->games = 5;
    // The file holds 3 from the replacement above. Setting 5 on `a` touched only that copy, so a
    // new read still gives 3.
    EXPECT_EQ(uncached.GetRowData<single_stats>(1)->games, 3);
}

TEST(DataManager, CachedRowsAreReadOnceAtOpening) {
    TestFolder folder;
    auto settings = PlayerSettings(folder.File("metrics.bytes"));
    DataManager metrics(settings);
    metrics.AddRowData(Stats(1, 1));
    {
        SQLite::Database raw(settings.path, SQLite::OPEN_READWRITE);
        raw.exec("UPDATE single_stats SET games = 9");
    }
    // The raw connection changed the file behind the manager's back. The cached 1 stays until the
    // table's cache is reset, and the next read then finds 9.
    EXPECT_EQ(metrics.GetRowData<single_stats>(1)->games, 1);
    metrics.ResetDataTableCache<single_stats>();
    EXPECT_EQ(metrics.GetRowData<single_stats>(1)->games, 9);
}

TEST(DataManager, ReadOnlyContentReadsColumnsByNameAndRefusesWrites) {
    TestFolder folder;
    const std::string path = folder.File("content.db");
    {
        SQLite::Database raw(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Columns in another order, one more than the record has and one fewer.
        raw.exec(
            "CREATE TABLE companions (price INTEGER, name TEXT, id INTEGER PRIMARY KEY, extra TEXT, pic "
            "TEXT)");
        // Values follow the file's column order, with price 120 first and id 3 third. Matching
        // columns to fields by position would mix them up.
        raw.exec("INSERT INTO companions VALUES (120, 'Owl', 3, 'x', 'owl')");
        raw.exec("CREATE TABLE Generic (id INTEGER PRIMARY KEY, key TEXT, English TEXT, Russian TEXT)");
        raw.exec("INSERT INTO Generic VALUES (1, 'play', 'Play', NULL)");
    }
    DataManagerSettings settings{
        .path = path, .dataTypesNamespace = "DictTypes", .isReadOnly = true, .enableDataCaching = true};
    DataManager content(settings);
    auto owl = content.GetRowData<DictTypes::companions>(3);
    EXPECT_EQ(owl->price, 120);
    EXPECT_EQ(owl->name, "Owl");
    EXPECT_EQ(owl->pic, "owl");
    // The file has no such column, so the field reads as 0 and the row still loads.
    EXPECT_EQ(owl->isfree, 0);
    EXPECT_FALSE(content.HasTable("_db_info"));
    EXPECT_EQ(content.StoredVersion(), 0);
    try {
        content.AddRowData(DictTypes::companions{});
        ADD_FAILURE() << "a read-only database took a row";
    } catch (const DataManagerException& e) {
        EXPECT_STREQ(e.what(), "Database is readable only");
    }
    EXPECT_THROW(content.UpdateRowData(owl), DataManagerException);
    // Asks the file directly, because HasTable hides this table even where it exists. Opening
    // read-only must not have created it.
    EXPECT_EQ(Scalar(path, "SELECT COUNT(*) FROM sqlite_master WHERE name = '_db_info'"), "0");

    DataManager texts({.path = path, .dataTypesNamespace = "L10nTypes", .isReadOnly = true});
    auto play = texts.GetRowData<L10nTypes::Generic>(1);
    EXPECT_EQ(play->key, "play");
    EXPECT_EQ(play->Text(L10nTypes::Language::English), "Play");
    // A NULL text comes back as no value, so a missing translation can be told from a stored one.
    EXPECT_EQ(play->Text(L10nTypes::Language::Russian), std::nullopt);
}

TEST(DataManager, TextTablesHaveOneColumnPerLanguage) {
    const auto types = GetTypesInNamespace("L10nTypes");
    ASSERT_FALSE(types.empty());
    const RecordType& generic = types.front();
    ASSERT_EQ(generic.name, "Generic");
    ASSERT_EQ(generic.fields.size(), 2 + L10nTypes::kLanguageCount);
    EXPECT_EQ(generic.fields[0].name, "id");
    EXPECT_EQ(generic.fields[1].name, "key");
    // The fields `id` and `key` come first, so a language's column sits two places after its own
    // index: English at 10 is field 12, Russian at 30 is field 32.
    EXPECT_EQ(generic.fields[2 + 10].name, "English");
    EXPECT_EQ(generic.fields[2 + 30].name, "Russian");
    EXPECT_EQ(generic.fields.back().name, "Unknown");
}

TEST(DataManager, NamesFromTheFileCannotChangeStatements) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    {
        SQLite::Database raw(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Inside a quoted SQL name a doubled quote stands for one quote, so the table is really
        // called x" ); DROP TABLE Variables; -- and a statement has to double the quote again to
        // name it.
        raw.exec("CREATE TABLE \"x\"\" ); DROP TABLE Variables; --\" (a TEXT)");
    }
    DataManager metrics(PlayerSettings(path, 2));
    // Opening removed the oddly named table, which matches no record type, and `Variables` is
    // still there.
    EXPECT_FALSE(metrics.HasTable("x\" ); DROP TABLE Variables; --"));
    EXPECT_TRUE(metrics.HasTable("Variables"));
    // Apostrophes in the name and in the value must both come back unchanged.
    metrics.SetVariable("it's", std::string_view("a'); DROP TABLE Variables; --"));
    EXPECT_EQ(metrics.GetVariable("it's").text, "a'); DROP TABLE Variables; --");
}

}  // namespace
}  // namespace tarvik
