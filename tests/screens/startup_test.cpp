/*
 * Runs the whole application headless from its first scene to the menu and checks what start-up
 * leaves behind: the service registry, the core services, the texts and the player's database.
 * Each test makes fresh folders, sets up ports and configuration, starts the world and steps it to
 * the menu, then reads the result from the registry or reopens the database as a later start
 * would. Ports and configuration have to be set before the start, and the application must be gone
 * before its database is reopened. The last test runs the start in child processes that stop at
 * each step in turn.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/frame_limit.h"
#include "app/scenes.h"
#include "core/ads/ads_agent.h"
#include "core/app/settings.h"
#include "core/app/startup.h"
#include "core/data/database_component.h"
#include "core/events/events_server.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/scenes/scene_loader.h"
#include "core/sound/simple_audio_manager.h"
#include "core/windows/popups.h"
#include "data/data_manager.h"
#include "data/dict_types.h"
#include "data/metrics_types.h"
#include "engine/headless/headless_ports.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "profile/player_data.h"

using namespace tarvik;
namespace fs = std::filesystem;

namespace {

// Without the variable the path is relative, so the tests then have to run from the folder that
// holds `assets`.
std::string Assets() {
    const char* env = std::getenv("TARVIK_ASSETS");
    return env ? env : "assets";
}

// One installation: its data folder, its package folder and the oldest installations' path, all fresh.
struct Installation {
    fs::path root;
    Installation() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart and the test's name keeps tests apart. Within
        // one test the path is the same each time, so one installation must be destroyed before
        // the next is made.
        root = fs::temp_directory_path() / ("tarvik_start_" + std::to_string(getpid())) / info->name();
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "app");
        fs::create_directories(root / "oldest");
    }
    ~Installation() {
        // The overload with an error code does not throw when removal fails, as a destructor must
        // not.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::string Data() const { return (root / "data").string(); }
    std::string Metrics() const { return (root / "data" / "metrics.bytes").string(); }
    std::string Oldest() const { return (root / "oldest" / "data.db").string(); }
};

// The whole application headless, from its first scene.
struct App {
    // Declared before the world made from them, so the ports are destroyed after it.
    engine::headless::HeadlessPorts ports;
    std::unique_ptr<engine::World> world;
    StartConfig config;

    // Only fills in ports and configuration; nothing runs before Start, which leaves tests room to
    // change either.
    explicit App(const Installation& install) {
        ports.device->dataFolder = install.Data();
        ports.device->appFolder = (install.root / "app").string();
        ports.device->assetFolder = Assets();
        config.import.appDataDatabase = install.Oldest();
    }
    void Start() {
        world = std::make_unique<engine::World>(ports.Make(), 5);
        // Scenes have to be registered before the first of them is loaded.
        app::RegisterScenes(*world, config);
        world->LoadScene(app::kFirstScene);
    }
    // Steps until the first scene that a player sees is up.
    void RunToMenu() {
        // At most ten steps, so a start that hangs fails instead of looping. The ASSERT leaves
        // only this helper; the calling test goes on.
        for (int i = 0; i < 10 && world->ActiveScene() != "MainMenu"; ++i) world->Step(1.0 / 60);
        ASSERT_EQ(world->ActiveScene(), "MainMenu");
    }
};

// A player database of an older version: `Variables` with a few values and a statistics table whose
// columns have changed since.
void MakeOldDatabase(const std::string& path, int keys) {
    // Tests tell old databases apart by `keys`. The rest is fixed and covers what a migration
    // meets: a value to keep, a variable no longer declared (`retired_key`) and a column no longer
    // used (`legacy`).
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE _db_info (name TEXT, number INTEGER, text TEXT)");
    db.exec("INSERT INTO _db_info VALUES ('db_version', 0, NULL)");
    db.exec(
        "CREATE TABLE Variables (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, number INTEGER, text "
        "TEXT)");
    db.exec("INSERT INTO Variables (name, number, text) VALUES ('keys', " + std::to_string(keys) +
            ", NULL), ('username', 0, 'Old hand'), ('retired_key', 3, NULL)");
    db.exec(
        "CREATE TABLE single_stats (id INTEGER PRIMARY KEY, dict_gametype_id INTEGER, games INTEGER,"
        " wins INTEGER, neutrals INTEGER, loses INTEGER, winrow INTEGER, legacy TEXT)");
    db.exec("INSERT INTO single_stats VALUES (1, 4, 30, 17, 1, 12, 2, 'x'), (2, 2, 5, 1, 0, 4, 0, 'y')");
}

double Number(DataManager& m, const char* name) {
    return m.GetVariable(name).number;
}

// Reads the player's database as the next start would find it.
std::unique_ptr<DataManager> OpenPlayer(const Installation& install) {
    // Uses the game's own settings and the shipped declarations, so opening also creates a missing
    // file.
    return std::make_unique<DataManager>(PlayerDatabaseSettings(
        install.Data(), LoadVariableDeclarations(Assets() + "/player_variables.toml")));
}

// What a component of "Main" finds at both phases; it outlives "Main".
struct Seen {
    bool registrySetAtCreation = false, servicesReadyAtStart = false;
    std::string sceneAtStart;
};

// Writes through a pointer because the probe is destroyed with "Main", before the test reads the
// results.
struct Probe : engine::Component {
    Seen* seen;
    explicit Probe(Seen* s) : seen(s) {}
    void Awake() override {
        // Creation is checked for presence alone; whether the services can be used is left to
        // Start.
        auto* g = G::Try();
        seen->registrySetAtCreation = g && g->Settings && g->Variables && g->Dictionary && g->Metrics &&
                                      g->L10n && g->SimpleAudioManager && g->AdsAgent && g->SpareAdsAgent;
    }
    void Start() override {
        auto& g = G::O();
        seen->sceneAtStart = GetWorld().ActiveScene();
        // Reads real content from both databases: a table, a variable and a dictionary that is not
        // empty.
        seen->servicesReadyAtStart = g.Metrics->HasTable("Variables") &&
                                     g.Metrics->GetVariable("level").number >= 1 &&
                                     !g.Dictionary->GetTableData<DictTypes::single_games>().empty();
    }
};

}  // namespace

TEST(StartUp, RegistryIsSetInCreationAndServicesAreReadyBeforeStart) {
    Installation install;
    App a(install);
    a.ports.device->refreshRate = 144;
    a.ports.device->language = "Russian";
    a.Start();
    Seen seen;
    // Comes after Start and before the steps that build "Main". ComposeMain still does the real
    // work, and the probe is added once everything else is in place.
    a.world->RegisterScene(kMainScene, [&](engine::SceneObject& root) {
        ComposeMain(root, a.config);
        root.Add<Probe>(&seen);
    });
    // Made before the menu loads; the steps that lead there must not count.
    app::FirstSceneFrames menuFrames(*a.world, "MainMenu");
    a.RunToMenu();
    EXPECT_TRUE(seen.registrySetAtCreation);
    EXPECT_TRUE(seen.servicesReadyAtStart);
    EXPECT_EQ(seen.sceneAtStart, "Main") << "the menu loads after the whole start phase";
    EXPECT_EQ(a.world->ExceptionCount(), 0)
        << (a.world->ExceptionLog().empty() ? "" : a.world->ExceptionLog()[0]);

    // The service objects outlive "Main"; "Main" itself is gone.
    engine::World::Scope scope(*a.world);
    for (const char* name : {"Globals", "Dictionary", "Metrics", "L10n", "Audio", "Ads"})
        EXPECT_NE(a.world->Find(name), nullptr) << name;
    EXPECT_EQ(a.world->Find(kMainScene), nullptr);
    auto& g = G::O();
    EXPECT_EQ(g.Variables->KeysPerChest, 5);
    EXPECT_EQ(g.Settings->apiBase, "http://127.0.0.1:8137/tarvik/");
    EXPECT_EQ(g.L10n->lang(), Language::Russian);
    // Follows the refresh rate given to the device before the start.
    EXPECT_EQ(a.world->targetFrameRate, 144);
    EXPECT_TRUE(a.ports.audio->MusicPlaying());

    // --frames counts from the menu's load.
    EXPECT_EQ(menuFrames.Count(), 0);
    for (int i = 0; i < 5; ++i) a.world->Step(1.0 / 60);
    EXPECT_EQ(menuFrames.Count(), 5);
    EXPECT_TRUE(a.ports.analytics->collecting);
}

TEST(StartUp, TheFirstMenuIsCountedAndTheCoreServicesServeIt) {
    Installation install;
    App a(install);
    a.ports.device->language = "Russian";
    a.config.settings = LoadShippedSettings(Assets());
    // A value chosen here and not shipped, so that finding 4 in `repeat_reward_video` below shows
    // that it came from the settings.
    a.config.settings->ads.firstRepetRewardVideo = 4;
    a.Start();
    std::vector<std::string> changes, warnings;
    // Gathers warnings and worse from here on; the list must still be empty at the end of the
    // test.
    a.world->logSink = [&](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) warnings.push_back(line);
    };
    // The listener has to hang on the loader before the menu loads, and the loader exists only
    // once ComposeMain has run.
    a.world->RegisterScene(kMainScene, [&](engine::SceneObject& root) {
        ComposeMain(root, a.config);
        root.GetWorld()
            .Find("SceneLoader")
            ->Get<SceneLoader>()
            ->OnSceneChanged.Add([&](const std::string& prev, const std::string& next) {
                changes.push_back(prev + " > " + next);
            });
    });
    a.RunToMenu();
    engine::World::Scope scope(*a.world);
    auto& g = G::O();
    ASSERT_TRUE(g.EventsServer && g.SceneLoader && g.Informer);
    EXPECT_EQ(changes, (std::vector<std::string>{"Main > MainMenu"}));
    auto rows = g.Metrics->GetTableData<MetricsTypes::SceneOpeningNumber>();
    // The first start writes the `first_run` row before the menu is counted, so the menu gets id 2
    // with one opening.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->id, 1);
    EXPECT_EQ(rows[0]->scene_name, "first_run");
    EXPECT_EQ(rows[1]->id, 2);
    EXPECT_EQ(rows[1]->scene_name, "MainMenu");
    EXPECT_EQ(rows[1]->openings, 1);
    EXPECT_EQ(Number(*g.Metrics, "repeat_reward_video"), 4)
        << "a new player gets the settings' first interval";

    // A level-up of the profile goes over the bus and becomes the banner, in the player's language.
    ASSERT_NE(g.PlayerData, nullptr);
    ASSERT_NE(g.HTTPClient, nullptr);
    // Checked before the call, since an unset hook cannot be called.
    ASSERT_TRUE(g.PlayerData->hooks.levelUp);
    g.PlayerData->hooks.levelUp(7);
    // Twelve steps of 1/60 s give the banner 0.2 s to appear.
    for (int i = 0; i < 12; ++i) a.world->Step(1.0 / 60);
    auto* info = a.world->Find("InfoLabel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Get<engine::Label>()->Text(), "Вы достигли уровня 7");

    // The exit windows read every text from the text database.
    struct Expected {
        const char* path;
        std::vector<std::pair<std::string, std::string>> texts;
    };
    const Expected windows[] = {
        {"ConfirmExitGame",
         {{"Title", "Выйти из игры?"},
          {"Message", "Текущая партия будет потеряна."},
          {"Leave/Text", "Выйти"},
          {"Stay/Text", "Играть дальше"}}},
        {"ConfirmExitGameWithSave",
         {{"Title", "Пауза"},
          {"Message", "Ваша партия сохранена. Выйти в меню или начать новую игру?"},
          {"Leave/Text", "Меню"},
          {"Restart/Text", "Новая игра"}}},
    };
    for (const auto& w : windows) {
        auto* window = OpenWindow(*a.world, w.path, *FirstCanvas(*a.world));
        ASSERT_NE(window, nullptr) << w.path;
        a.world->Step(1.0 / 60);
        for (const auto& [path, text] : w.texts) {
            // "Leave/Text" finds "Leave" at any depth and then its child "Text". "Title" has no
            // slash, so the whole name is looked up and the second step is skipped.
            auto* label = window->FindDescendant(path.substr(0, path.find('/')));
            if (label && path.find('/') != std::string::npos)
                label = label->FindChild(path.substr(path.find('/') + 1));
            ASSERT_NE(label, nullptr) << w.path << " " << path;
            EXPECT_EQ(label->Get<engine::Label>()->Text(), text) << w.path << " " << path;
        }
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(a.world->ExceptionCount(), 0);
}

TEST(StartUp, FirstRunCarriesTheFirstOldDatabaseOver) {
    struct Case {
        const char* name;
        bool metrics, dataDb, packageDb, oldest;
        double keysAfter;  // 5: the declared default of a new database
    };
    // Each source has its own number of keys (77, 11, 22, 33), so the result names the file that
    // was used. The order is `metrics.bytes`, the data folder, the package folder, the oldest
    // path.
    const Case cases[] = {
        {"fresh installation", false, false, false, false, 5},
        {"metrics.bytes kept over data.db", true, true, false, false, 77},
        {"data folder's data.db before the oldest path", false, true, false, true, 11},
        {"package folder's data.db", false, false, true, true, 22},
        {"oldest path alone", false, false, false, true, 33},
    };
    for (const Case& c : cases) {
        Installation install;
        if (c.metrics) {
            // The manager closes at the end of this block, before the application opens the same
            // file.
            auto m = OpenPlayer(install);
            m->SetVariable("keys", 77);
        }
        if (c.dataDb) MakeOldDatabase(install.Data() + "/data.db", 11);
        if (c.packageDb) MakeOldDatabase((install.root / "app" / "data.db").string(), 22);
        if (c.oldest) MakeOldDatabase(install.Oldest(), 33);
        {
            // The application ends with this block, so the database is read only after it has let
            // go of it.
            App a(install);
            a.Start();
            a.RunToMenu();
            EXPECT_EQ(a.world->ExceptionCount(), 0) << c.name;
        }
        auto m = OpenPlayer(install);
        EXPECT_EQ(Number(*m, "keys"), c.keysAfter) << c.name;
        EXPECT_EQ(Number(*m, "sound_state"), 1) << c.name << ": every declared row is there";
        // The copy is made under a `.part` name; none may be left after a full start.
        EXPECT_FALSE(fs::exists(install.Metrics() + ".part")) << c.name;
        if (c.dataDb || c.packageDb || c.oldest) {
            // Works both ways: an old file at this path is not removed, and none appears where
            // there was none.
            EXPECT_TRUE(fs::exists(install.Oldest()) == c.oldest) << c.name << ": the old files stay";
        }
    }
}

// The first start is stopped dead (no clean-up, no rollback) before each of its steps in turn: half-way
// through the copy, after the copy, and before every statement of the player database's upkeep. The next
// start must still find a database that opens with everything the old one held.
TEST(StartUp, FirstStartKilledAtAnyMomentLosesNothing) {
    int stoppedAt = 0;
    // Has no upper limit: a child that runs out of steps exits with 0, and that ends the loop.
    for (int step = 0;; ++step) {
        Installation install;
        MakeOldDatabase(install.Data() + "/data.db", 11);
        // A process of its own can be stopped dead without ending the test, while the parent sees
        // the files exactly as they were left.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int seen = 0;
            auto maybeDie = [&] {
                // Step 0 stops at the first call, with half the copy written, step 1 at the
                // second, with all of it, and step 2 before the first upkeep statement. `_exit`
                // runs no destructors, so open transactions are neither committed nor rolled back.
                if (seen++ == step) _exit(42);
            };
            App a(install);
            a.config.import.copyFile = [&](const fs::path& from, const fs::path& to) {
                std::ifstream in(from, std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), {});
                {
                    // The inner block closes the stream; otherwise `_exit` could drop the buffered
                    // half and leave less on disk than intended.
                    std::ofstream out(to, std::ios::binary | std::ios::trunc);
                    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
                }
                maybeDie();  // half of the file written
                std::ofstream out(to, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                // Closed explicitly for the same reason: the complete copy has to be on disk
                // before the stop.
                out.close();
                maybeDie();  // all of it written, not yet renamed
            };
            a.config.beforePlayerUpkeep = [&](const std::string&) { maybeDie(); };
            a.Start();
            // RunToMenu is not used, because a failed ASSERT in the child would not reach the
            // parent; the exit code carries the result.
            for (int i = 0; i < 10 && a.world->ActiveScene() != "MainMenu"; ++i) a.world->Step(1.0 / 60);
            // The child must never return into the test runner. 0 is a full start, 1 a start with
            // exceptions, 42 a stop on purpose.
            _exit(a.world->ExceptionCount() == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that crashed on a signal has no exit code and fails here.
        ASSERT_TRUE(WIFEXITED(status));
        const int code = WEXITSTATUS(status);
        ASSERT_NE(code, 1) << "the start itself failed";

        // The next start, in full.
        {
            // Starts on whatever the child left, with the normal copy and no stops.
            App a(install);
            a.Start();
            a.RunToMenu();
            ASSERT_EQ(a.world->ExceptionCount(), 0)
                << "after a stop at step " << step << ": " << a.world->ExceptionLog().front();
        }
        auto m = OpenPlayer(install);
        EXPECT_EQ(Number(*m, "keys"), 11) << "stopped at step " << step;
        EXPECT_EQ(*m->GetVariable("username").text, "Old hand") << "stopped at step " << step;
        // The old database has no `diff_level`; its value shows that the missing rows were filled
        // in as well.
        EXPECT_EQ(Number(*m, "diff_level"), 4) << "stopped at step " << step;
        auto stats = m->GetTableData<MetricsTypes::single_stats>();
        ASSERT_EQ(stats.size(), 2u) << "stopped at step " << step;
        // The statistics survive the change of columns: 30 games with 17 wins in the first row, 4
        // losses in the second.
        EXPECT_EQ(stats[0]->games, 30);
        EXPECT_EQ(stats[0]->wins, 17);
        EXPECT_EQ(stats[1]->loses, 4);
        // A variable no longer declared must be gone, even after an interrupted start.
        EXPECT_THROW(m->GetVariable("retired_key"), DataManagerException);
        if (code == 0) break;  // the start ran through: every step has been tried
        // Steps count from 0, so a last stop at step 11 means twelve stops.
        stoppedAt = step + 1;
    }
    EXPECT_GT(stoppedAt, 10) << "the copy and the migration have that many steps at least";
    RecordProperty("steps", stoppedAt);
}
