/*
 * Drives the main menu on a headless device and checks what taps, reloads and server replies leave
 * behind: stored variables, profile fields, sprites and open windows. The tests build a Phone,
 * whose constructor has already run the menu for 0.5, so its first opening is over when the first
 * line of a test acts. The registration test instead builds the Device itself, because the HTTP
 * port must be wired to the server's Api before the device starts. Input and world changes show
 * after frames have run, which is why a Run or Step stands between an action and its checks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/global_component.h"
#include "engine/headless/headless_ports.h"
#include "engine/input.h"

#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "menus/menus_fixture.h"
#include "screens/menu/main_menu.h"
#include "screens/menu/services.h"
#include "server/core/api.h"
#include "server/core/store.h"

using menus_test::kMenu;
using menus_test::Phone;

// The chest costs five keys. With 4 the tap takes nothing, leaves chest_open at 0, shakes the key
// image and opens the free-key window; with 5 the count drops to 0, the text reads "0/5" and
// chest_open becomes 1.
TEST(MainMenu, ChestOpensWithEnoughKeysAndAsksForKeysOtherwise) {
    Phone phone("chest");
    phone.Keys(4);
    phone->Tap(kMenu + "/KeysBlock/Chest");
    phone->Run(0.5);
    EXPECT_TRUE(phone->Visible(kMenu + "/FreeKeyWindow"));
    EXPECT_EQ(phone.P().keys, 4);
    EXPECT_EQ(phone.Var("chest_open"), 0);
    EXPECT_EQ(phone->Get(kMenu + "/KeysBlock/KeyImage").Get<engine::Animator>()->State(), "ErrorShake");

    phone->Tap(kMenu + "/FreeKeyWindow/Content/Panel/Close");
    phone->Run(0.5);  // the window fades out
    phone.Keys(5);
    phone->Tap(kMenu + "/KeysBlock/Chest");
    phone->Run(0.5);
    EXPECT_EQ(phone.P().keys, 0);
    EXPECT_EQ(phone->Text(kMenu + "/KeysBlock/KeysValueMenu"), "0/5");
    EXPECT_EQ(phone.Var("chest_open"), 1);
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(MainMenu, ReplyRewritesTheLevelAndACupGreyedAtZeroLightsUpWhenItsCountRises) {
    Phone phone("cups");
    auto& p = phone.P();
    p.level = 7;
    p.cupsCount1 = 0;
    p.cupsCount2 = 3;
    p.cupsCount3 = 0;
    // The menu installs this hook. It is asserted first because the next line calls it, and
    // calling an empty std::function throws.
    ASSERT_TRUE(p.hooks.refreshUserBlock);
    // The fields above were written directly into the profile, so the labels and sprites are
    // repainted by running the hook, inside the world's scope that In opens.
    phone.In([&] { p.hooks.refreshUserBlock(); });
    // Looks the image up again on each call, so the same lambda serves before and after the second
    // refresh. Cup 2 with a count of 3 gives "cups/2", while a count of 0 gives the "off" sprite.
    auto sprite = [&](int i) {
        return phone->Get(kMenu + "/UserBlock/Cup" + std::to_string(i)).Get<engine::Image>()->sprite;
    };
    EXPECT_EQ(sprite(1), "cups/off/1");
    EXPECT_EQ(sprite(2), "cups/2");
    EXPECT_EQ(sprite(3), "cups/off/3");
    EXPECT_EQ(phone->Text(kMenu + "/UserBlock/ProfileLevel"), "level <color=#FAD700>[7]</color>");
    // A copy of the colour, not a reference: it has to keep the value from the zero count for the
    // comparison after the count has risen to 2.
    auto grey = phone->Get(kMenu + "/UserBlock/CupCount1").Get<engine::Label>()->color;
    p.cupsCount1 = 2;
    phone.In([&] { p.hooks.refreshUserBlock(); });
    EXPECT_EQ(sprite(1), "cups/1");
    EXPECT_EQ(phone->Text(kMenu + "/UserBlock/CupCount1"), "2");
    EXPECT_NE(phone->Get(kMenu + "/UserBlock/CupCount1").Get<engine::Label>()->color, grey);
}

TEST(MainMenu, SoundCyclesThroughItsThreeStatesAndIgnoresAnUnknownOne) {
    Phone phone("sound");
    auto& audio = phone.Audio();
    // The pair is sound effects first, music second, so state 2 reads as (false, true). Stored
    // state, flags and icon are three separate results of one press, and the test follows them
    // round the whole cycle 1, 2, 0, 1.
    auto state = [&] { return std::make_pair(audio.audioEnabled, audio.musicEnabled); };
    auto icon = [&] { return phone->Get(kMenu + "/BottomBar/Sound/Icon").Get<engine::Image>()->sprite; };
    phone->Tap(kMenu + "/BottomBar/Sound");  // 1 -> 2, music only
    phone->Run(0.3);
    EXPECT_EQ(state(), std::make_pair(false, true));
    EXPECT_EQ(icon(), "icons/music");
    phone->Tap(kMenu + "/BottomBar/Sound");  // 2 -> 0, all off
    phone->Run(0.3);
    EXPECT_EQ(state(), std::make_pair(false, false));
    EXPECT_EQ(icon(), "icons/sound-off");
    phone->Tap(kMenu + "/BottomBar/Sound");  // 0 -> 1, all on
    phone->Run(0.3);
    EXPECT_EQ(state(), std::make_pair(true, true));
    EXPECT_EQ(icon(), "icons/sound");
    EXPECT_EQ(phone.Var("sound_state"), 1);

    // A stored 7 applies nothing when the menu starts; the next press makes it 0.
    phone.SetVar("sound_state", 7);
    phone.SetVar("starter_bonus", 1);  // no bonus window over the menu at its second start
    // Leaves the flags at (false, true) before the reload. Applying state 1 at the start would
    // turn this into (true, true) and state 0 into (false, false), so finding the pair unchanged
    // shows that neither was applied.
    audio.SetAudioOnOff(false);
    phone->World().LoadScene("MainMenu");
    phone->Run(0.5);
    EXPECT_EQ(state(), std::make_pair(false, true));
    phone->Tap(kMenu + "/BottomBar/Sound");
    phone->Run(0.3);
    EXPECT_EQ(phone.Var("sound_state"), 0);
    EXPECT_EQ(state(), std::make_pair(false, false));
}

// The settings window opens over the menu and switches the same stored state: the menu's icon follows, and
// the menu's next press goes on from what the settings left.
TEST(MainMenu, TheSoundIconFollowsTheSettingsWindow) {
    Phone phone("sound-settings");
    const std::string popups = "MainMenu/Canvas/PopupLayer";
    auto icon = [&] { return phone->Get(kMenu + "/BottomBar/Sound/Icon").Get<engine::Image>()->sprite; };
    phone->Tap(kMenu + "/BottomBar/Settings");
    ASSERT_TRUE(phone->RunUntilVisible(popups + "/SettingsWindow"));
    phone->Run(0.5);
    // From state 1 the settings item goes straight to 0, whereas the menu's own button would go to
    // 2. The two controls share the stored state but not the steps between its values.
    phone->Tap(popups + "/SettingsWindow/Content/Panel/Body/SettingItem3");
    phone->Run(0.3);
    EXPECT_EQ(phone.Var("sound_state"), 0);
    EXPECT_FALSE(phone.Audio().audioEnabled);
    EXPECT_FALSE(phone.Audio().musicEnabled);
    // Checked while the settings window is still open: the menu's icon changes at the switch
    // itself and does not wait for the window to close.
    EXPECT_EQ(icon(), "icons/sound-off");
    phone->Tap(popups + "/SettingsWindow/Content/Panel/Close");
    phone->Run(0.5);
    phone->Tap(kMenu + "/BottomBar/Sound");  // 0 -> 1
    phone->Run(0.3);
    EXPECT_EQ(phone.Var("sound_state"), 1);
    EXPECT_TRUE(phone.Audio().audioEnabled);
    EXPECT_EQ(icon(), "icons/sound");
    EXPECT_EQ(phone->Faults(), 0);
}

// A generic button dips when tapped, and only then sounds "button-press" once and answers; a settings item,
// which sounds its own press, sounds once too.
TEST(MainMenu, ATapDipsTheButtonAndSoundsOnce) {
    Phone phone("button-feel");
    // A reference to the port's growing list, so each call of presses counts everything played up
    // to that moment.
    auto& played = phone->Ports().audio->played;
    auto presses = [&] { return std::count(played.begin(), played.end(), "button-press"); };
    const std::string settings = kMenu + "/BottomBar/Settings";
    const std::string window = "MainMenu/Canvas/PopupLayer/SettingsWindow";
    auto& input = phone->World().Input();
    const engine::Vec2 at = phone->Center(phone->Get(settings));
    // Press and release are sent by hand with one frame after each, so that the checks below see
    // the button just after the release, while it dips and before the window exists.
    input.PointerDown(at);
    phone->Step();
    input.PointerUp(at);
    phone->Step();
    EXPECT_EQ(phone->Get(settings).Get<engine::Animator>()->State(), "ButtonTap");
    EXPECT_EQ(phone->Find(window), nullptr) << "the button answers after its dip";
    EXPECT_EQ(presses(), 0);
    ASSERT_TRUE(phone->RunUntilVisible(window, 1));
    EXPECT_EQ(presses(), 1);
    phone->Run(0.5);

    phone->Tap(window + "/Content/Panel/Body/SettingItem2");
    phone->Run(0.3);
    // The count goes from 1 to 2. A settings item that sounded both its own press and the generic
    // one would bring it to 3.
    EXPECT_EQ(presses(), 2);
    // One tap has switched this variable to 0, which shows that the item acted as well as sounded.
    EXPECT_EQ(phone.Var("bot_replicas"), 0);
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(MainMenu, StarterBonusComesOnTheSecondOpeningOnceAndIsKept) {
    // Both runs are given this one folder. Leaving it out would make the second Phone call
    // FreshFolder with the same name, which deletes the directory and with it the stored keys.
    auto folder = menus_test::FreshFolder("starter");
    {
        // The inner block destroys the first device before the second opens the same data. Its
        // constructor is the first opening of the menu, which grants nothing; the load below is
        // the second, which adds 10 keys and sets starter_bonus to 1; the one after that adds
        // nothing more.
        Phone phone("starter", {1280, 720}, folder);
        std::int64_t keys = phone.P().keys;
        EXPECT_EQ(phone.Var("starter_bonus"), 0);
        phone->World().LoadScene("MainMenu");
        phone->Run(0.5);
        EXPECT_EQ(phone.P().keys, keys + 10);
        EXPECT_EQ(phone.Var("starter_bonus"), 1);
        EXPECT_TRUE(phone->Visible("MainMenu/Canvas/PopupLayer/BonusesWindow"));
        phone->World().LoadScene("MainMenu");
        phone->Run(0.5);
        EXPECT_EQ(phone.P().keys, keys + 10);
    }
    // A new run of the application keeps the keys and grants nothing again.
    Phone again("starter", {1280, 720}, folder);
    // Read after this run's own first opening, so the load that follows is again a second one and
    // would be the moment for a repeated bonus.
    std::int64_t keys = again.P().keys;
    again->World().LoadScene("MainMenu");
    again->Run(0.5);
    EXPECT_EQ(again.P().keys, keys);
}

TEST(MainMenu, NarrowCanvasesOpenTheNarrowSelection) {
    struct Case {
        engine::Vec2 screen;
        const char* panel;
    };
    // The width-to-height ratios are about 1.78, 1.33 and 2.22, and the 1.33 screen gets the
    // narrow panel. The panel name also names the data folder; the first and third cases share it,
    // which works because each Phone is gone before the next is built.
    for (auto c : {Case{{1280, 720}, "WindowSinglePlayer"}, Case{{1024, 768}, "WindowSinglePlayerNarrow"},
                   Case{{2400, 1080}, "WindowSinglePlayer"}}) {
        Phone phone(c.panel, c.screen);
        phone->Tap(kMenu + "/Play");
        phone->Run(0.3);
        EXPECT_TRUE(phone->Visible(std::string("MainMenu/Canvas/") + c.panel)) << c.screen.x;
        EXPECT_FALSE(phone->Visible(kMenu));
    }
}

TEST(MainMenu, EmptyMakerLinksHideOrGreyTheirButtonsAndNoServerShowsNoError) {
    Phone phone("links");
    EXPECT_FALSE(phone->Visible(kMenu + "/BottomBar/VK"));
    EXPECT_FALSE(phone->Visible(kMenu + "/BottomBar/OurGames"));
    phone->Run(6);  // the profile request fails quietly, the identifier is not sent off Android
    // An error message would be a child of the popup layer, so an empty layer means that the
    // failed request showed none.
    EXPECT_EQ(phone->Get("MainMenu/Canvas/PopupLayer").ChildCount(), 0u);
    // The about window keeps its three links in their places, greyed and still.
    const std::string about =
        phone.In([] { return tarvik::menus::OpenPopup("Windows/AboutWindow/AboutWindow"); })->Path();
    phone->Run(0.5);
    for (const char* link : {"Site", "Mail", "Policy"}) {
        auto* button = phone->Get(about).FindDescendant(link);
        // Asserted rather than expected, since the next lines dereference the pointer.
        ASSERT_NE(button, nullptr) << link;
        EXPECT_TRUE(phone->Visible(button->Path())) << link;
        EXPECT_FALSE(button->Get<engine::Button>()->interactable) << link;
    }
    // A tap on the greyed button must reach no link: the port's list of opened addresses stays
    // empty.
    phone->Tap(phone->Get(about).FindDescendant("Mail")->Path());
    EXPECT_TRUE(phone->Ports().links->opened.empty());
    EXPECT_EQ(phone->Faults(), 0);
}

// A first start against the server's real logic: the menu's start registers the player, stores the id it is
// given and asks for the profile with it, which the server then knows by its name.
TEST(MainMenu, AFreshInstallRegistersWithTheServerAndAsksForItsProfile) {
    const std::string folder = menus_test::FreshFolder("register");
    // The server's database lies beside the device's data folder, not in it. Store, Api and the
    // list of actions are declared before the device, so they are destroyed after it and the
    // responder's references stay valid as long as the device can send.
    server::Store store(folder + "/server.db");
    // A fixed clock keeps the server's time the same on every run.
    server::Api api(store, {.clock = [] { return std::int64_t{1767000000}; },
                            .passwordCost = server::PasswordCost::Minimal});
    std::vector<std::string> actions;
    tarvik::Device device(
        {.dataFolder = folder + "/data", .preparePorts = [&](engine::headless::HeadlessPorts& ports) {
             // Answers each request in the same process: the form fields go to the Api, and its
             // status and body come back as the HTTP response.
             ports.http->responder = [&](const engine::HttpRequest& request) {
                 server::Fields fields(request.fields.begin(), request.fields.end());
                 actions.push_back(fields["action"]);
                 // The method is the file name in the address without its extension. For an
                 // address ending in "/a/api.php", end is at the dot, start is just after the last
                 // slash before it, and the substring is "api".
                 const auto end = request.url.rfind(".php");
                 const auto start = request.url.rfind('/', end) + 1;
                 auto reply = api.Handle(request.url.substr(start, end - start), fields);
                 engine::HttpResponse response;
                 // Set even when the Api refuses a request: a refusal travels in the status code,
                 // not as a lost connection.
                 response.connected = true;
                 response.code = reply.status;
                 response.body = reply.Body();
                 return response;
             };
         }});
    auto profile = [&]() -> tarvik::PlayerData& {
        engine::World::Scope scope(device.World());
        return *tarvik::G::O().PlayerData;
    };
    ASSERT_TRUE(device.RunUntil([&] { return device.World().ActiveScene() == "MainMenu"; }, 30));
    // Registration arrives over several frames, so the test polls the profile; an id below 2 does
    // not count as registered.
    ASSERT_TRUE(device.RunUntil([&] { return profile().id >= 2; }, 10)) << "never registered";
    device.Run(1);  // the profile request that follows the registration, and its reply
    const std::int64_t id = profile().id;
    {
        engine::World::Scope scope(device.World());
        auto& stored = *tarvik::G::O().Metrics;
        // The id must be in the database as well as in the profile held in memory.
        EXPECT_EQ(stored.GetVariable("id").Integer(), id);
        EXPECT_GT(stored.GetVariable("registered").number, 0);
        // Only a profile reply fills the cups list.
        EXPECT_TRUE(stored.GetVariable("cups_array").text.value_or("").starts_with("{"));
    }
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "registerUser"), 1);
    const auto& sent = device.Ports().http->sent;
    // Gives an empty string when the request has no such field, so a request without an action
    // simply fails the comparison below.
    auto field = [](const engine::HttpRequest& r, const std::string& name) {
        for (const auto& [key, value] : r.fields)
            if (key == name) return value;
        return std::string();
    };
    // Action and id must match in the same request. A profile request sent with another id before
    // the registration does not satisfy this.
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const engine::HttpRequest& r) {
        return field(r, "action") == "getUserData" && field(r, "id") == std::to_string(id);
    }));
    EXPECT_EQ(device.Faults(), 0);
}
