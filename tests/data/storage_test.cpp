// The player's file when it is not a database, and when the disk under it fills up.

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "full_disk.h"
#include "test_files.h"

using namespace tarvik;
using MetricsTypes::single_stats;
using tarvik::testing::FullDisk;
using tarvik::testing::PlayerSettings;
using tarvik::testing::Scalar;
using tarvik::testing::TestFolder;
namespace fs = std::filesystem;

namespace {

DataManagerSettings Player(const std::string& path) {
    return PlayerSettings(path, 1,
                          {{"id", 0, std::nullopt},
                           {"username", 0, ""},
                           {"keys", 5, std::nullopt},
                           {"level", 1, std::nullopt},
                           {"crystals", 0, std::nullopt}});
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A player database of several pages: a few hundred statistics rows.
void WriteWholeDatabase(const std::string& path) {
    DataManager metrics(PlayerSettings(path));
    DataManager::Transaction transaction(metrics);
    for (int i = 1; i <= 300; ++i) metrics.AddRowData(single_stats{.dict_gametype_id = i, .games = i});
    transaction.Commit();
}

}  // namespace

TEST(Storage, AFileThatIsNotADatabaseIsToldApartFromOneThatIs) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool unreadable;
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& path) {
             std::mt19937 draw(7);
             std::string noise(30000, '\0');
             for (char& c : noise) c = static_cast<char>(draw());
             WriteBytes(path, noise);
         },
         true},
        {"cut in half",
         [](const std::string& path) {
             WriteWholeDatabase(path);
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         true},
        {"cut inside its header",
         [](const std::string& path) {
             WriteWholeDatabase(path);
             fs::resize_file(path, 50);
         },
         true},
        {"a folder", [](const std::string& path) { fs::create_directories(path + "/inside"); }, true},
        {"empty", [](const std::string& path) { WriteBytes(path, ""); }, false},
        {"whole", WriteWholeDatabase, false},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        const std::string path = folder.File("metrics.bytes");
        c.make(path);
        if (c.unreadable) {
            EXPECT_THROW(DataManager(PlayerSettings(path)), UnreadableDatabase) << c.name;
        } else {
            EXPECT_NO_THROW(DataManager(PlayerSettings(path))) << c.name;
        }
    }
}

TEST(Storage, AnUnreadableFileIsMovedAsideWholeUnderADatedName) {
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    WriteBytes(path, "not a database at all");
    WriteBytes(path + "-journal", "its journal");
    const std::int64_t when = 1798770000;  // 2027-01-01 02:20:00 UTC
    const std::string first = MoveAside(path, when);
    EXPECT_EQ(first, path + ".unreadable-20270101-022000");
    EXPECT_EQ(Bytes(first), "not a database at all");
    EXPECT_EQ(Bytes(first + "-journal"), "its journal");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-journal")) << "a stale journal would be played into the new file";

    // The same second again: the first one kept is not overwritten.
    WriteBytes(path, "a second bad file");
    const std::string second = MoveAside(path, when);
    EXPECT_NE(second, first);
    EXPECT_EQ(Bytes(first), "not a database at all");
    EXPECT_EQ(Bytes(second), "a second bad file");

    EXPECT_THROW(MoveAside(folder.File("missing"), when), DataManagerException);
}

// The disk fills after each write that needs room in turn, in a short session: a transaction with a nested
// one, a write of its own, and a transaction after the failure. Every time the session goes on as if nothing
// had happened, the file holds what it held before, and all of it reaches the file once there is room, in the
// same order.
TEST(Storage, AFullDiskAtAnyWriteLosesNothingOnceThereIsRoom) {
    FullDisk& disk = FullDisk::Get();
    tarvik::testing::FullDisk::FreedAtEnd freed;
    auto session = [](DataManager& m) {
        {
            DataManager::Transaction outer(m);
            m.SetVariable("keys", 7);
            m.AddRowData(single_stats{.dict_gametype_id = 4, .games = 1});
            {
                DataManager::Transaction inner(m);
                m.SetVariable("username", "Ann");
                inner.Commit();
            }
            outer.Commit();
        }
        m.SetVariable("id", 3704);
        DataManager::Transaction after(m);
        auto row = m.GetRowData<single_stats>(1);
        row->wins = 1;
        m.UpdateRowData(row);
        after.Commit();
    };
    auto expectSession = [](DataManager& m, const std::string& where) {
        EXPECT_EQ(m.GetVariable("keys").number, 7) << where;
        EXPECT_EQ(*m.GetVariable("username").text, "Ann") << where;
        EXPECT_EQ(m.GetVariable("id").number, 3704) << where;
        auto rows = m.GetTableData<single_stats>();
        ASSERT_EQ(rows.size(), 1u) << where;
        EXPECT_EQ(rows[0]->games, 1) << where;
        EXPECT_EQ(rows[0]->wins, 1) << where;
    };

    TestFolder folder;
    long sessionWrites = 0;
    {
        const std::string path = folder.File("count.db");
        DataManager m(Player(path));
        const long before = disk.Growths();
        session(m);
        sessionWrites = disk.Growths() - before;
    }
    ASSERT_GT(sessionWrites, 8) << "each commit writes a journal and pages";

    for (long allowance = 0; allowance < sessionWrites; ++allowance) {
        const std::string where = "full after " + std::to_string(allowance) + " writes that need room";
        const std::string path = folder.File("full" + std::to_string(allowance) + ".db");
        {
            DataManager m(Player(path));
            disk.Fill(allowance);
            EXPECT_NO_THROW(session(m)) << where;
            EXPECT_TRUE(m.Unsaved()) << where;
            EXPECT_EQ(m.StorageFailures(), 1) << where;
            expectSession(m, where);
            EXPECT_FALSE(m.TrySave()) << where << ": the disk is still full";
            disk.Free();
            EXPECT_EQ(Scalar(path, "PRAGMA integrity_check"), "ok") << where;
            // The file holds whole transactions only: the first one all or nothing.
            const bool first = Scalar(path, "SELECT number FROM Variables WHERE name = 'keys'") == "7";
            EXPECT_EQ(Scalar(path, "SELECT text FROM Variables WHERE name = 'username'") == "Ann", first)
                << where;
            EXPECT_EQ(Scalar(path, "SELECT COUNT(*) FROM single_stats") == "1", first) << where;

            // A write while the disk has room again goes to memory too, and is saved with the rest.
            m.SetVariable("level", 3);
            EXPECT_TRUE(m.TrySave()) << where;
            EXPECT_FALSE(m.Unsaved()) << where;
            m.SetVariable("crystals", 9);  // the file again
        }
        DataManager again(Player(path));
        expectSession(again, where + ", read again");
        EXPECT_EQ(again.GetVariable("level").number, 3) << where;
        EXPECT_EQ(again.GetVariable("crystals").number, 9) << where;
        EXPECT_FALSE(again.Unsaved());
    }
    disk.Free();
}

// Nothing is copied into the file while a transaction is open in memory: it would save half of it.
TEST(Storage, NothingIsSavedInTheMiddleOfATransaction) {
    FullDisk& disk = FullDisk::Get();
    tarvik::testing::FullDisk::FreedAtEnd freed;
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    DataManager m(Player(path));
    disk.Fill();
    DataManager::Transaction transaction(m);
    m.SetVariable("keys", 8);
    disk.Free();
    EXPECT_FALSE(m.TrySave());
    m.SetVariable("username", "Bo");
    transaction.Commit();
    EXPECT_TRUE(m.TrySave());
    EXPECT_EQ(Scalar(path, "SELECT number FROM Variables WHERE name = 'keys'"), "8");
    EXPECT_EQ(Scalar(path, "SELECT text FROM Variables WHERE name = 'username'"), "Bo");
}

// A new player's file made on a full disk: the start goes on in memory, and the file is made whole later.
TEST(Storage, ANewDatabaseOnAFullDiskStartsInMemory) {
    FullDisk& disk = FullDisk::Get();
    tarvik::testing::FullDisk::FreedAtEnd freed;
    TestFolder folder;
    const std::string path = folder.File("metrics.bytes");
    disk.Fill();
    {
        DataManager m(Player(path));
        EXPECT_TRUE(m.Unsaved());
        EXPECT_TRUE(m.HasTable("single_stats"));
        EXPECT_EQ(m.GetVariable("keys").number, 5);
        m.AddRowData(single_stats{.dict_gametype_id = 2});
        disk.Free();
        EXPECT_TRUE(m.TrySave());
    }
    DataManager again(Player(path));
    EXPECT_FALSE(again.Unsaved());
    EXPECT_EQ(again.GetTableData<single_stats>().size(), 1u);
    EXPECT_EQ(again.StoredVersion(), 1);
}
