// The player's database as the player meets it: a file that cannot be read, a disk that fills while playing,
// and a `Variables` table that is lost between two starts.

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/device.h"
#include "core/global.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "engine/ui/label.h"
#include "full_disk.h"
#include "profile/player_data.h"
#include "temp_folder.h"

using namespace tarvik;
namespace fs = std::filesystem;

namespace {

const std::string kMenu = "MainMenu/Canvas/MainMenu";

std::string Metrics(const std::string& folder) {
    return folder + "/metrics.bytes";
}

// The whole file as raw bytes; one that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One value of the file, read behind the game's back.
std::string Stored(const std::string& folder, const std::string& sql) {
    SQLite::Database db(Metrics(folder), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, sql);
    return query.executeStep() ? query.getColumn(0).getString() : "<none>";
}

// The files kept aside in the data folder.
std::vector<fs::path> KeptAside(const std::string& folder) {
    // Matched by prefix, since what follows it is left open; a kept folder counts like a kept
    // file.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("metrics.bytes.unreadable-"))
            kept.push_back(entry.path());
    return kept;
}

std::string Message(Device& phone, const std::string& window) {
    auto* message = phone.Get(window).FindDescendant("Message");
    return message ? message->Get<engine::Label>()->Text() : "<no message>";
}

// Walks every root to any depth and counts, because "told once" needs a number and not just a yes.
// Objects no longer alive are left out, so a window being closed does not count.
int Count(Device& phone, const std::string& name) {
    int count = 0;
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& object) {
        if (object.IsAlive() && object.Name() == name) ++count;
        for (const auto& child : object.Children()) walk(*child);
    };
    for (const auto& root : phone.World().Roots()) walk(*root);
    return count;
}

void TapOk(Device& phone, const std::string& window) {
    phone.Run(1);  // the window has risen into place
    phone.Tap(phone.Get(window).FindDescendant("Ok")->Path());
    phone.Run(1);
}

// The server's form of answer: `data` is itself JSON text within the JSON body.
engine::HttpResponse Envelope(const nlohmann::json& data) {
    return {
        .code = 200, .body = nlohmann::json{{"result", 1}, {"data", data.dump()}}.dump(), .connected = true};
}

}  // namespace

TEST(PlayerDatabase, AFileThatCannotBeReadIsKeptAsideAndThePlayerToldOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& path) {
             std::string noise(20000, '\0');
             // The same noise in each run: byte 0 is 13 and byte 1 is 7932 % 251 = 151, so the
             // file does not begin with an SQLite header.
             for (std::size_t i = 0; i < noise.size(); ++i)
                 noise[i] = static_cast<char>((i * 7919 + 13) % 251);
             std::ofstream(path, std::ios::binary) << noise;
         }},
        {"a cut file",
         [](const std::string& path) {
             {
                 // A real start makes a genuine database to cut. The folder is declared before the
                 // device and so outlives it.
                 tarvik::testing::TempFolder first;
                 Device played({.dataFolder = first.Path()});
                 fs::copy_file(Metrics(first.Path()), path);
             }
             // Half the length keeps a valid header but loses later pages, so unlike the noise
             // this file looks like a database at its beginning.
             fs::resize_file(path, fs::file_size(path) / 2);
         }},
        {"a folder in its place", [](const std::string& path) { fs::create_directories(path + "/x"); }},
    };
    for (const Case& c : cases) {
        tarvik::testing::TempFolder folder;
        c.make(Metrics(folder.Path()));
        // Noted before the device starts, because the start moves whatever stands at this path.
        const bool wasFolder = fs::is_directory(Metrics(folder.Path()));
        const std::string before = wasFolder ? "" : Bytes(Metrics(folder.Path()));

        Device phone({.dataFolder = folder.Path()});
        ASSERT_TRUE(phone.RunUntilVisible("DatabaseReplaced", 2)) << c.name;
        EXPECT_EQ(Message(phone, "DatabaseReplaced"),
                  "Your saved data could not be read, so the game has started afresh. The old file is kept "
                  "beside the new one.")
            << c.name;
        const auto kept = KeptAside(folder.Path());
        // Exactly one: the old data is neither dropped nor set aside twice.
        ASSERT_EQ(kept.size(), 1u) << c.name;
        if (wasFolder) {
            EXPECT_TRUE(fs::exists(kept[0] / "x")) << c.name;
        } else {
            EXPECT_EQ(Bytes(kept[0]), before) << c.name << ": kept whole";
        }
        {
            // `G::O()` finds the registry through the current world, which this scope sets for the
            // block.
            engine::World::Scope scope(phone.World());
            EXPECT_EQ(G::O().PlayerData->username, "Player") << c.name;
            EXPECT_FALSE(G::O().Metrics->Unsaved()) << c.name;
        }
        TapOk(phone, "DatabaseReplaced");
        EXPECT_EQ(Count(phone, "DatabaseReplaced"), 0) << c.name;

        // The game goes on normally on the new file, and says it no more.
        phone.Tap(kMenu + "/BottomBar/Sound");
        // Read from the file itself: the tap moves the sound state from its default 1 to 2, which
        // proves that the new database takes writes.
        EXPECT_EQ(Stored(folder.Path(), "SELECT number FROM Variables WHERE name = 'sound_state'"), "2")
            << c.name;
        phone.Run(3);
        EXPECT_EQ(Count(phone, "DatabaseReplaced"), 0) << c.name;
        EXPECT_EQ(phone.Faults(), 0) << c.name;
    }
}

TEST(PlayerDatabase, AFullDiskIsToldAndWhatWaitedIsSavedOnceThereIsRoom) {
    tarvik::testing::FullDisk& disk = tarvik::testing::FullDisk::Get();
    tarvik::testing::FullDisk::FreedAtEnd freed;
    tarvik::testing::TempFolder folder;
    Device phone({.dataFolder = folder.Path()});
    // Filled only after the start, so the database was made with room and holds sound state 1.
    disk.Fill();
    phone.Tap(kMenu + "/BottomBar/Sound");  // 1 -> 2, music only
    ASSERT_TRUE(phone.RunUntilVisible("DiskFull", 2));
    EXPECT_EQ(Message(phone, "DiskFull"),
              "The disk is full, so your progress cannot be saved now. The game goes on and saves it as soon "
              "as there is room.");
    TapOk(phone, "DiskFull");
    phone.Tap(kMenu + "/BottomBar/Sound");  // 2 -> 0, while still full: not told twice
    phone.Run(6);
    EXPECT_EQ(Count(phone, "DiskFull"), 0) << "told once while the disk stays full";
    // The file still has the value from before the disk filled, while the game's memory below is
    // two taps further on, at 0.
    EXPECT_EQ(Stored(folder.Path(), "SELECT number FROM Variables WHERE name = 'sound_state'"), "1");
    {
        engine::World::Scope scope(phone.World());
        EXPECT_TRUE(G::O().Metrics->Unsaved());
        EXPECT_EQ(G::O().Metrics->GetVariable("sound_state").number, 0) << "the game goes on with it";
    }

    disk.Free();
    phone.Run(6);  // the next try to save
    // Only the latest value matters: the file goes from 1 straight to 0, and the 2 from the first
    // tap never had room.
    EXPECT_EQ(Stored(folder.Path(), "SELECT number FROM Variables WHERE name = 'sound_state'"), "0");
    {
        engine::World::Scope scope(phone.World());
        EXPECT_FALSE(G::O().Metrics->Unsaved());
    }

    // A disk that fills again is told again.
    disk.Fill();
    phone.Tap(kMenu + "/BottomBar/Sound");
    EXPECT_TRUE(phone.RunUntilVisible("DiskFull", 2));
    disk.Free();
    EXPECT_EQ(phone.Faults(), 0);
}

// Registered as 3704; then the `Variables` table is lost. The next start takes the id back from its copy and
// asks for the profile of 3704 instead of registering a new player.
TEST(PlayerDatabase, ALostVariablesTableKeepsThePlayersId) {
    tarvik::testing::TempFolder folder;
    // Makes the port set-up for one start. The responder writes through the pointer for as long as
    // the device lives, so each list is declared before its device.
    auto prepare = [](std::vector<engine::HttpRequest>* asked) {
        return [asked](engine::headless::HeadlessPorts& ports) {
            ports.http->responder = [asked](const engine::HttpRequest& request) {
                asked->push_back(request);
                for (const auto& [key, value] : request.fields)
                    if (key == "action" && value == "registerUser")
                        return Envelope({{"action", "registerUser"}, {"id", 3704}});
                // All but registration fails, so 3704 can reach the game from the server in that
                // one reply only.
                return engine::HttpResponse{.code = 500, .connected = true};
            };
        };
    };
    auto actions = [](const std::vector<engine::HttpRequest>& asked) {
        std::vector<std::string> seen;
        for (const auto& request : asked)
            for (const auto& [key, value] : request.fields)
                if (key == "action") seen.push_back(value);
        return seen;
    };
    {
        // The block ends the first device before its file is read and altered below.
        std::vector<engine::HttpRequest> asked;
        Device first({.dataFolder = folder.Path(), .preparePorts = prepare(&asked)});
        ASSERT_TRUE(first.RunUntil([&] { return G::O().PlayerData->id == 3704; }, 5));
    }
    // The copy the next start relies on, kept in a table other than `Variables`.
    EXPECT_EQ(Stored(folder.Path(), "SELECT value FROM var_settings WHERE name = 'playerid'"), "3704");
    {
        // Closed at the end of the block, before the second device opens the same file.
        SQLite::Database db(Metrics(folder.Path()), SQLite::OPEN_READWRITE);
        db.exec("DROP TABLE Variables");
    }

    std::vector<engine::HttpRequest> asked;
    Device again({.dataFolder = folder.Path(), .preparePorts = prepare(&asked)});
    ASSERT_TRUE(again.RunUntil([&] { return !asked.empty(); }, 5));
    const auto seen = actions(asked);
    // This count is the real proof: a new registration would be answered with 3704 as well, so the
    // id alone could not tell the two apart.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "registerUser"), 0);
    ASSERT_EQ(std::count(seen.begin(), seen.end(), "getUserData"), 1);
    // Whichever requests carry an id, it must be the old one from the very first.
    for (const auto& request : asked)
        for (const auto& [key, value] : request.fields)
            if (key == "id") EXPECT_EQ(value, "3704");
    engine::World::Scope scope(again.World());
    EXPECT_EQ(G::O().PlayerData->id, 3704);
    // The lost table has been made again and the id written back to it, not just kept in the
    // profile.
    EXPECT_EQ(G::O().Metrics->GetVariable("id").number, 3704);
    EXPECT_EQ(again.Faults(), 0);
}
