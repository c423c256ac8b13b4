/*
 * Exercises the launcher, the notification queue and the link opener. The launcher test runs a
 * real `touch` in a temporary folder and looks at the file it leaves. The other tests pass in a
 * callback that records the argument list it is given, so no notification or browser appears.
 * Notifications also take a clock from the test, and due times are reached by passing later times
 * to Poll instead of waiting.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/services/desktop_links.h"
#include "platform/services/desktop_notifications.h"
#include "platform/services/launcher.h"
#include "temp_folder.h"

namespace platform {
namespace {

using Argv = std::vector<std::string>;

TEST(Launcher, PassesArgumentsAsDataWithoutAShell) {
    tarvik::testing::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // A shell would cut this name at the semicolon and run the parts in $( ) and backquotes.
    // Passed as one argument, it is simply the name of the file that `touch` creates.
    std::string name = folder.Path() + "/a;b $(touch x) `y` 'z'";
    Launcher launcher;
    ASSERT_TRUE(launcher.Start({"touch", name}));
    // The child runs beside the test, so looking for the file before it has ended would be a race.
    launcher.WaitAll();
    EXPECT_TRUE(std::filesystem::exists(name));
    // A name split at the semicolon would have left a file called "a" here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // An unknown program and an empty argument list both give false and leave nothing counted as
    // running.
    EXPECT_FALSE(launcher.Start({"tarvik-no-such-program"}));
    EXPECT_FALSE(launcher.Start({}));
    EXPECT_EQ(launcher.Running(), 0u);
}

TEST(DesktopNotifications, ShowsDueEntriesOnce) {
    double clock = 1000;
    std::vector<Argv> shown;
    DesktopNotifications notifications([&] { return clock; },
                                       [&](const Argv& argv) {
                                           shown.push_back(argv);
                                           return true;
                                       });
    // Delays are added to the clock's 1000, so the three entries fall due at 1060, 1010 and 4600.
    // The first title starts with a dash, which is why the expected arguments put "--" before the
    // title.
    notifications.Schedule(60, "-daily", "tournament started", "/icons/tarvik.png");
    notifications.Schedule(10, "noon", "come back", "");
    notifications.Schedule(3600, "later", "not yet", "");

    notifications.Poll(1009);
    EXPECT_TRUE(shown.empty());
    // An entry due exactly at the polled time is shown. Order follows the due time, not the order
    // of scheduling: "noon" at 1010 comes before "-daily" at 1060.
    notifications.Poll(1060);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (Argv{"notify-send", "--app-name=Tarvik", "--", "noon", "come back"}));
    EXPECT_EQ(shown[1], (Argv{"notify-send", "--app-name=Tarvik", "--icon=/icons/tarvik.png", "--", "-daily",
                              "tournament started"}));
    notifications.Poll(1061);
    EXPECT_EQ(shown.size(), 2u) << "each entry is shown once";
    ASSERT_EQ(notifications.Scheduled().size(), 1u);
    EXPECT_DOUBLE_EQ(notifications.Scheduled()[0].due, 4600);

    notifications.CancelAll();
    // This time is far past 4600, so the last entry would show here had it not been cancelled.
    notifications.Poll(1e12);
    EXPECT_EQ(shown.size(), 2u);
}

TEST(DesktopNotifications, EntriesThatFellDueTogetherShowOnce) {
    double clock = 0;
    std::vector<Argv> shown;
    DesktopNotifications notifications([&] { return clock; },
                                       [&](const Argv& argv) {
                                           shown.push_back(argv);
                                           return false;  // as when notify-send is missing: nothing breaks
                                       });
    // Six entries are queued, due at 0 and 5 seconds into each of three days. The single poll at
    // 259200 finds them all due, and repeats of the same title and text fold into one, leaving
    // two.
    for (int day = 0; day < 3; ++day) {
        notifications.Schedule(day * 86400.0, "daily", "bonus", "");
        notifications.Schedule(day * 86400.0 + 5, "cup", "started", "");
    }
    notifications.Poll(3 * 86400.0);
    ASSERT_EQ(shown.size(), 2u);
    // Without an icon the title is the fourth argument, after the program, the application name
    // and "--".
    EXPECT_EQ(shown[0][3], "daily");
    EXPECT_EQ(shown[1][3], "cup");
    // Entries leave the queue even though the callback returned false, so a failed notification is
    // not tried again.
    EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST(DesktopLinks, OnlyWebAndMailAddressesAreOpened) {
    std::vector<Argv> started;
    DesktopLinks links([&](const Argv& argv) {
        started.push_back(argv);
        return true;
    });
    // The scheme is matched whatever its case, something must follow it, and a line break anywhere
    // rules the link out, while a space does not.
    const std::pair<std::string, bool> cases[] = {
        {"https://example.org/path?q=a b", true},
        {"HTTP://example.org", true},
        {"mailto:team@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"https://", false},
        {"https://example.org/\nsecond line", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        SCOPED_TRACE(url);
        started.clear();
        links.Open(url);
        EXPECT_EQ(IsOpenableLink(url), allowed);
        if (allowed) {
            // The whole address travels as one unchanged argument, its space included.
            EXPECT_EQ(started, (std::vector<Argv>{{"xdg-open", url}}));
        } else {
            EXPECT_TRUE(started.empty());
        }
    }
}

}  // namespace
}  // namespace platform
