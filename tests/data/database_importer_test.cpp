/*
 * Tests how a player's metrics.bytes is made from an older data.db, with real files in a folder
 * per scenario. Each scenario lays out old files, runs the import on the three places and checks
 * the result together with the log or the files left behind. The places are tried in the order
 * data folder, package folder, app data, and neither success nor failure may leave a `.part` file.
 */
#include "data/database_importer.h"

#include "data/test_files.h"
#include "engine/headless/headless_ports.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tarvik {
namespace {

using testing::TestFolder;

namespace fs = std::filesystem;

// Creates missing parent folders, which the app data file needs because Places does not make its
// folder. The temporary stream closes at the end of the statement, so the content is on disk when
// the function returns.
void Write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A missing file reads as an empty string, so comparing with non-empty content also proves that
// the file exists.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The three old places, under the test's folder.
struct Places {
    // `data` ends in a slash and `package` does not. File names are joined to them accordingly,
    // and the expected log lines depend on the difference.
    explicit Places(const TestFolder& folder)
        : data(folder.File("data") + "/"),
          package(folder.File("package")),
          appData(folder.File("app/data.db")) {
        fs::create_directories(data);
        fs::create_directories(package);
    }
    std::string data;
    std::string package;
    std::string appData;
    std::string Metrics() const { return data + "metrics.bytes"; }
};

// Lines logged while it lives, through the log of a world being stepped, as in the game.
class LogCapture {
  public:
    // The scope needs a finished world, so `world_` is declared before `scope_` and outlives it.
    // The sink is set in the body, when `lines_` already exists, and it captures `this`, so the
    // object must stay where it was built.
    LogCapture() : world_(engine::headless::HeadlessPorts().Make(), 1), scope_(world_) {
        world_.logSink = [this](engine::LogLevel, const std::string& text) { lines_.push_back(text); };
    }
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    engine::World world_;
    engine::World::Scope scope_;
    std::vector<std::string> lines_;
};

TEST(ImportOldDatabase, FreshInstallationCopiesNothing) {
    TestFolder folder;
    Places places(folder);
    LogCapture log;
    const ImportResult result =
        ImportOldDatabase(places.data, places.package, {.appDataDatabase = places.appData});
    EXPECT_FALSE(result.metricsFound);
    EXPECT_FALSE(result.copiedFrom);
    EXPECT_FALSE(fs::exists(places.Metrics()));
    // The order of these lines is the order of the search, so the whole log is compared and not
    // just its contents.
    const std::vector<std::string> expected{
        "PATH: " + places.data + "; OTHER:" + places.package,
        "metrics.bytes NOT FOUND",
        "data.db NOT FOUND",
        places.package + "/data.db NOT FOUND",
        places.appData + " NOT FOUND",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(ImportOldDatabase, FirstOldFileBecomesThePlayersDatabase) {
    struct Case {
        const char* name;
        bool metrics, inData, inPackage, inAppData;
        const char* expectedContent;  // of metrics.bytes afterwards; "" for none
    };
    const Case cases[] = {
        {"metrics present", true, true, false, false, "current"},
        {"data folder first", false, true, false, true, "from data"},
        {"package folder", false, false, true, true, "from package"},
        {"old installation", false, false, false, true, "from app data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's files from being found by the next.
        TestFolder folder;
        Places places(folder);
        if (c.metrics) Write(places.Metrics(), "current");
        if (c.inData) Write(places.data + "data.db", "from data");
        if (c.inPackage) Write(places.package + "/data.db", "from package");
        if (c.inAppData) Write(places.appData, "from app data");
        const ImportResult result =
            ImportOldDatabase(places.data, places.package, {.appDataDatabase = places.appData});
        EXPECT_EQ(result.metricsFound, c.metrics);
        // Every case without metrics.bytes offers at least one old file, so a copy must happen
        // exactly when metrics.bytes was absent.
        EXPECT_EQ(result.copiedFrom.has_value(), !c.metrics);
        EXPECT_EQ(Read(places.Metrics()), c.expectedContent);
        EXPECT_FALSE(fs::exists(places.Metrics() + ".part"));
    }
}

// A copy that dies half-way (a full disk, a pulled card) must not leave a partial file under the name that
// the data manager would open and build on.
TEST(ImportOldDatabase, FailedCopyLeavesNoPartialDatabase) {
    TestFolder folder;
    Places places(folder);
    Write(places.data + "data.db", "from data, long enough to be cut");
    Write(places.appData, "from app data");
    int calls = 0;
    ImportOptions options{.appDataDatabase = places.appData,
                          .copyFile = [&](const fs::path& from, const fs::path& to) {
                              if (calls++ == 0) {
                                  // The first attempt leaves nine characters, "from data", and
                                  // fails. The second call copies properly, so the import has to
                                  // move on to the next source after an error.
                                  Write(to, Read(from).substr(0, 9));
                                  throw std::runtime_error("No space left on device");
                              }
                              fs::copy_file(from, to, fs::copy_options::overwrite_existing);
                          }};
    const ImportResult result = ImportOldDatabase(places.data, places.package, options);
    // The package folder holds no data.db and costs no call: one call is for the data folder, one
    // for app data.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(result.copiedFrom, places.appData);
    EXPECT_EQ(Read(places.Metrics()), "from app data");
    EXPECT_FALSE(fs::exists(places.Metrics() + ".part"));

    // When every copy fails there is no file at all, and the next start tries again.
    TestFolder second;
    Places again(second);
    Write(again.data + "data.db", "from data");
    // The options are reused, so both the path and the copy function must be replaced; the old
    // ones belong to the first scenario.
    options.appDataDatabase = again.appData;
    options.copyFile = [](const fs::path&, const fs::path& to) {
        Write(to, "par");
        throw std::runtime_error("I/O error");
    };
    // The only source fails after writing "par", so nothing is reported as copied and neither file
    // name may remain.
    EXPECT_FALSE(ImportOldDatabase(again.data, again.package, options).copiedFrom);
    EXPECT_FALSE(fs::exists(again.Metrics()));
    EXPECT_FALSE(fs::exists(again.Metrics() + ".part"));
}

}  // namespace
}  // namespace tarvik
