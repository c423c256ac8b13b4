/*
 * Checks what the device object reports about a Linux machine: a stored identifier, its folders,
 * and the language, data folder and model name. The identifier tests build several objects over
 * the same folder to stand for separate runs, so what passes between them is the file on disk. The
 * remaining lookups are free functions that take environment values or a file path as arguments,
 * which lets the tests run without changing the process environment.
 */
#include "platform/services/linux_device.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace platform {
namespace {

using tarvik::testing::TempFolder;

LinuxDevice DeviceIn(const std::string& folder) {
    // The trailing slash of the application folder is deliberate input for the test of folder
    // names below.
    return LinuxDevice({.dataFolder = folder, .appFolder = "/opt/tarvik/", .assetFolder = "assets"});
}

TEST(LinuxDevice, DeviceIdBelongsToItsDataFolder) {
    TempFolder one, two;
    // The folder has a trailing slash here and none when the identifier is read again below; both
    // must lead to the same file.
    std::string first = DeviceIn(one.Path() + "/").DeviceId();
    std::string second = DeviceIn(two.Path()).DeviceId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, second);
    EXPECT_EQ(DeviceIn(one.Path()).DeviceId(), first) << "kept across runs";

    std::ifstream stored(one.Path() + "/device-id");
    std::string line;
    std::getline(stored, line);
    EXPECT_EQ(line, first);

    // Contents that are not a valid identifier are replaced with a new one, not returned as they
    // stand.
    std::ofstream(two.Path() + "/device-id") << "not an id\n";
    std::string replaced = DeviceIn(two.Path()).DeviceId();
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, "not an id");
}

TEST(LinuxDevice, UnwritableDataFolderStillGivesAnId) {
    // No folder can be created under /proc, so the identifier cannot be stored. The same object
    // must still give the same one on a second call.
    auto device = DeviceIn("/proc/tarvik-missing");
    std::string id = device.DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(device.DeviceId(), id);
}

TEST(LinuxDevice, FoldersHaveNoTrailingSlash) {
    auto device = DeviceIn("/tmp/data//");
    EXPECT_EQ(device.DataFolder(), "/tmp/data");
    EXPECT_EQ(device.AppFolder(), "/opt/tarvik");
    EXPECT_EQ(device.Platform(), "Linux");
}

TEST(LinuxDevice, LanguageFollowsTheMessagesLocale) {
    struct Case {
        const char *all, *messages, *lang;
        std::string language;
    };
    // The first value that is set decides, in the order all, messages, lang. Null and empty both
    // count as unset, so the third case reaches "ru". "C" is a set value, so it gives English
    // although lang is Russian.
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", "Russian"},
        {nullptr, nullptr, "en_GB.UTF-8", "English"},
        {"", "", "ru", "Russian"},
        {"C", nullptr, "ru_RU.UTF-8", "English"},
        {nullptr, "ru_UA.UTF-8", "de_DE", "Russian"},
        {"ru_RU", "en_US", "en_US", "Russian"},
        {nullptr, nullptr, nullptr, "English"},
        {nullptr, nullptr, "run", "Russian"},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.all, c.messages, c.lang), c.language);
}

TEST(LinuxDevice, DataFolderFollowsXdg) {
    EXPECT_EQ(DataFolderFromEnvironment("/data/", "/home/ann"), "/data/tarvik");
    // A relative XDG path is ignored just like an unset one, and the folder under the home
    // directory is used.
    EXPECT_EQ(DataFolderFromEnvironment("relative", "/home/ann"), "/home/ann/.local/share/tarvik");
    EXPECT_EQ(DataFolderFromEnvironment(nullptr, "/home/ann"), "/home/ann/.local/share/tarvik");
}

TEST(LinuxDevice, ModelComesFromTheFirmwareName) {
    TempFolder folder;
    std::string named = folder.Path() + "/named", blank = folder.Path() + "/blank";
    // Space around the name is trimmed and space inside it is kept. A file with nothing else in it
    // gives the same "PC" as a missing file.
    std::ofstream(named) << "  Desk 7 Pro \n";
    std::ofstream(blank) << " \n";
    EXPECT_EQ(ModelFromFile(named), "Desk 7 Pro");
    EXPECT_EQ(ModelFromFile(blank), "PC");
    EXPECT_EQ(ModelFromFile(folder.Path() + "/missing"), "PC");
}

}  // namespace
}  // namespace platform
