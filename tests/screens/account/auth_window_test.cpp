/*
 * Drives the account window at two depths. The first tests put the bare component into a rig's
 * world, write its public input fields, call its check methods by hand and then send. The later
 * ones open the built window on a simulated phone whose HTTP responder is scripted, and read the
 * outcome from labels, player data, the local database and the list of requests. In both, a reply
 * takes effect only while time is run, so a send is followed by a run before its result is
 * checked. A window that closes is destroyed, so closing is observed through an engine::Ref taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "screens/menu/services.h"

#include "../lobby/online_rig.h"
#include "../menus/menus_fixture.h"
#include "core/l10n/localization_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "screens/account/auth_window.h"

using namespace tarvik;

TEST(AuthChecks, NamesNeedFourCharactersAndAddressesAnAtAndADot) {
    EXPECT_FALSE(NamePasses("abc"));
    EXPECT_TRUE(NamePasses("abcd"));
    // Six bytes in UTF-8, so a check that compared the byte length with four would wrongly let
    // this name through.
    EXPECT_FALSE(NamePasses("ИВа"));  // three letters of two bytes each are still three
    EXPECT_TRUE(NamePasses("Иван"));
    EXPECT_FALSE(EmailPasses("me@home"));
    EXPECT_TRUE(EmailPasses("me@home.org"));
}

namespace {

// Creates the component on an empty root object of phone k, without the built window's children.
// The scope makes that phone's world current only until the return. The world owns the window, so
// the reference is good only while the window is open; a caller that expects it to close holds a
// Ref as well.
AuthWindow& Open(onlinetest::Rig& rig, int k, bool authorized = false) {
    auto& w = *rig.phones[k]->world;
    engine::World::Scope scope(w);
    auto& window = w.CreateRoot("AuthWindow").Add<AuthWindow>();
    window.isAuthorized = authorized;
    return window;
}

}  // namespace

TEST(AuthWindow, ASecondDeviceLogsInAndTakesTheAccountsPlayerId) {
    onlinetest::Rig rig(2, "auth");
    // Read before the registration, because the account is tied to the id this device already has.
    // The second device must end up with the same number.
    const auto firstId = rig.phones[0]->context->choice.playerId;
    auto& reg = Open(rig, 0);
    rig.Run(0.1);
    EXPECT_EQ(reg.tab, AuthTab::Register);
    reg.regUsernameInput = "Olga";
    reg.regEmailInput = "olga@example.org";
    reg.regPasswordInput = "secret1";
    reg.regPasswordReInput = "secret2";
    // Writing the input fields runs no check, so the type methods are called by hand. With
    // "secret1" against "secret2" the form must stay unready although the other fields are good;
    // the call after the correction must clear that.
    reg.regTypeEmail();
    reg.regTypePassword();
    EXPECT_TRUE(reg.regPasswordNotMatch);
    EXPECT_FALSE(reg.regIsFormReady);
    reg.regPasswordReInput = "secret1";
    reg.regTypePassword();
    ASSERT_TRUE(reg.regIsFormReady);
    // Taken before the send, since reg dangles once the window has closed. The Ref turns false
    // instead.
    engine::Ref<AuthWindow> registered(reg);
    reg.sendRegister();
    rig.Run(0.1);
    EXPECT_FALSE(registered);  // registered: the window closed

    auto& login = Open(rig, 1);
    rig.Run(0.1);
    login.ShowLogin();
    login.loginEmailInput = "olga@example.org";
    login.loginPasswordInput = "wrong-one";
    login.loginTypeEmail();
    login.sendLogin();
    rig.Run(0.1);
    EXPECT_TRUE(login.loginPasswordWrong);  // the window stays open
    // Shows that the failed login left the id alone, and also that the two devices began with
    // different ids. Without that, the equality after the good login would prove nothing.
    EXPECT_NE(rig.phones[1]->context->choice.playerId, firstId);

    login.loginPasswordInput = "secret1";
    // The same window is used again after the refusal, so the form is judged anew with the
    // corrected password before the second send.
    login.loginCheckFormCompleted();
    engine::Ref<AuthWindow> open(login);
    login.sendLogin();
    rig.Run(0.1);
    EXPECT_EQ(rig.phones[1]->context->choice.playerId, firstId);
    EXPECT_FALSE(open);
}

TEST(AuthWindowView, TypingAnAddressShowsItsMarkAndAnUnfinishedFormStaysShut) {
    menus_test::Phone phone("authview");
    engine::SceneObject* window = nullptr;
    {
        engine::World::Scope scope(phone->World());
        window = tarvik::menus::OpenPopup("AuthWindow");
    }
    phone->Run(0.6);
    EXPECT_EQ(phone->World().ExceptionCount(), 0);
    auto* auth = window->Get<AuthWindow>();
    ASSERT_NE(auth, nullptr);
    EXPECT_TRUE(phone->Visible(window->FindDescendant("tabRegister")->Path()));
    EXPECT_FALSE(phone->Visible(window->FindDescendant("tabLogin")->Path()));
    phone->Type(window->FindDescendant("regEmailInput")->Path(), "me@home");
    phone->Run(0.1);
    EXPECT_FALSE(auth->regEmailCheck);
    phone->Type(window->FindDescendant("regEmailInput")->Path(), ".org");
    phone->Run(0.1);
    EXPECT_TRUE(auth->regEmailCheck);
    EXPECT_TRUE(phone->Visible(window->FindDescendant("regEmailCheck")->Path()));
    auto* regButton = window->FindDescendant("regButton");
    // Only the address is filled in; the name and both passwords are still empty, so a good
    // address alone must not open the button.
    EXPECT_FALSE(regButton->Get<engine::Button>()->interactable);
    // A shut button is grey with its caption in the disabled colour; the caption names the tab's job.
    ASSERT_NE(regButton->Get<engine::Greyscale>(), nullptr);
    EXPECT_TRUE(regButton->Get<engine::Greyscale>()->Enabled());
    EXPECT_EQ(regButton->FindChild("Text")->Get<engine::Label>()->color, auth->buttonTextDisabled);
    EXPECT_EQ(phone->Text(window->FindDescendant("Title")->Path()), phone.G().L10n->GetText("registration"));
    EXPECT_EQ(phone->Faults(), 0);
}

TEST(AuthWindow, RepliesWithMembersOfOtherTypesChangeNothing) {
    onlinetest::Rig rig(1, "authtypes");
    const auto id = rig.phones[0]->context->choice.playerId;
    auto& window = Open(rig, 0);
    rig.Run(0.1);
    engine::Ref<AuthWindow> open(window);
    // Each reply breaks a different assumption of a parser: an action that is a number or a list,
    // a result that is text or far outside the integer range, a new name that is a number, a list
    // at the top level, and text that is no JSON. None may throw out of the listener, change the
    // id or raise an error mark.
    for (const char* reply :
         {R"({"action": 5, "result": 1})", R"({"action": "loginUser", "result": "1x"})",
          R"({"action": "loginUser", "result": -2.5e99})", R"({"action": "renameUser", "new_name": 12})",
          R"({"action": ["loginUser"]})", "[1]", "not json"}) {
        window.netListener(reply);
        rig.Run(0.05);
        EXPECT_EQ(rig.phones[0]->context->choice.playerId, id) << reply;
        EXPECT_FALSE(window.loginEmailWrong || window.loginPasswordWrong || window.regEmailUsed) << reply;
    }
    ASSERT_TRUE(open);
    // A signed-in reply whose id is not a number closes the window and keeps the device's id.
    window.netListener(R"({"action": "loginUser", "result": 1, "id": "seven"})");
    rig.Run(0.05);
    EXPECT_FALSE(open);
    EXPECT_EQ(rig.phones[0]->context->choice.playerId, id);
}

namespace {

// The profile screen on the main menu with the account window over it; the server's replies to the
// account requests are the given ones.
struct AccountScreen {
    menus_test::Phone phone;
    engine::SceneObject* profile = nullptr;
    engine::SceneObject* window = nullptr;
    explicit AccountScreen(const std::string& name, std::function<std::string(const std::string&)> reply)
        : phone(name) {
        // Set before the first tap, so the requests that the profile screen makes on opening are
        // answered from the script too. The reply function is captured by value because the
        // responder lives on after the constructor.
        phone->Ports().http->responder = [reply](const engine::HttpRequest& r) {
            std::string action;
            for (auto& [k, v] : r.fields)
                if (k == "action") action = v;
            // The answer has two layers: the outer object carries a result and a data member, and
            // data is itself JSON as text. The scripted reply fills only that inner text.
            nlohmann::json body = {{"result", 1}, {"data", reply(action)}};
            return engine::HttpResponse{.code = 200, .body = body.dump(), .connected = true};
        };
        phone->Tap(menus_test::kMenu + "/UserBlock/Profile");
        phone->Run(0.6);
        profile = &phone->Get(menus_test::kPopups + "/ProfileWindowNew");
        window = phone.In([] { return tarvik::menus::OpenPopup("AuthWindow"); });
        phone->Run(0.6);
    }
    AuthWindow& Auth() { return *window->Get<AuthWindow>(); }
    // Counts from the phone's start, so a test that wants the requests of one step compares with a
    // count taken before it.
    int Requests(const std::string& action) {
        auto all = phone.Actions();
        return static_cast<int>(std::count(all.begin(), all.end(), action));
    }
};

}  // namespace

TEST(AuthWindowApp, ALoginStoresTheAccountsIdClosesBothWindowsAndAsksForTheProfile) {
    AccountScreen s("authlogin", [](const std::string& action) {
        // The id is above 2147483647, the largest signed 32-bit number, so it comes through intact
        // only if the reply, the player data and the database all keep it in a wider type.
        return action == "loginUser" ? R"({"action": "loginUser", "result": 1, "id": 4000000123})" : "";
    });
    engine::Ref<engine::SceneObject> profile(*s.profile), window(*s.window);
    s.phone.In([&] {
        s.Auth().ShowLogin();
        s.Auth().loginEmailInput = "olga@example.org";
        s.Auth().loginPasswordInput = "secret1";
        s.Auth().loginTypeEmail();
        s.Auth().sendLogin();
    });
    // The baseline is taken after the send but before time runs: requests made while the profile
    // screen opened are in it, and the one that the login reply causes is not.
    const int asked = s.Requests("getUserData");
    ASSERT_TRUE(s.phone->RunUntil([&] { return !window; }, 5));
    s.phone->Run(1);
    EXPECT_EQ(s.phone.P().id, 4000000123);
    EXPECT_EQ(static_cast<std::int64_t>(s.phone.Db().GetVariable("id").number), 4000000123);
    EXPECT_FALSE(profile);
    EXPECT_EQ(s.Requests("getUserData"), asked + 1);
    EXPECT_EQ(s.phone->Faults(), 0);
}

TEST(AuthWindowApp, RenameSendsOnlyANameThatPassesAndTheReplyNamesThePlayerEverywhere) {
    AccountScreen s("authrename", [](const std::string& action) {
        return action == "renameUser" ? R"({"action": "renameUser", "new_name": "Bobby"})" : "";
    });
    auto* nameText = s.profile->FindDescendant("profileUsername")->Get<engine::Label>();
    engine::Ref<engine::SceneObject> window(*s.window);
    s.phone.In([&] {
        s.Auth().ShowRename();
        s.Auth().usernameInput = "Bob";
        s.Auth().renameCheckFormCompleted();
        EXPECT_FALSE(s.Auth().buttonRenameEnabled);
        // Called although the button is shut: the method must refuse "Bob", three characters, by
        // itself and not rely on the button.
        s.Auth().renameMe();
    });
    s.phone->Run(0.5);
    EXPECT_EQ(s.Requests("renameUser"), 0);
    ASSERT_TRUE(window);
    s.phone.In([&] {
        s.Auth().usernameInput = "Bobby";
        s.Auth().renameCheckFormCompleted();
        EXPECT_TRUE(s.Auth().buttonRenameEnabled);
        s.Auth().renameMe();
    });
    s.phone->Run(0.1);
    EXPECT_FALSE(window);  // closed at once; the reply comes after
    // The result is not asserted here; if the wait runs out, the checks below say which place kept
    // the old name.
    s.phone->RunUntil([&] { return s.phone.P().username == "Bobby"; }, 5);
    EXPECT_EQ(s.Requests("renameUser"), 1);
    EXPECT_EQ(s.phone.P().username, "Bobby");
    EXPECT_EQ(s.phone.Db().GetVariable("username").text, "Bobby");
    EXPECT_EQ(nameText->Text(), "Bobby");
    EXPECT_EQ(s.phone->Faults(), 0);
}

// The account window as a new player meets it: from the profile screen's login button, registered through
// the form, and opened again once the server's profile says the account is registered, when it offers the
// name change. The registration is the naming quest's step.
TEST(AuthWindowApp, ARegistrationCountsTheNamingQuestAndTheRegisteredAccountOffersTheNameChange) {
    menus_test::Phone phone("authflow");
    bool registered = false;
    std::string serverName = "Olga";
    // A small server with memory: a registration sets the flag and a rename stores the name, and
    // later profile requests report both. That is how the second visit gets a registered player.
    // Other actions get an empty object.
    phone->Ports().http->responder = [&registered, &serverName](const engine::HttpRequest& r) {
        std::string action, newName;
        for (auto& [k, v] : r.fields) {
            if (k == "action") action = v;
            if (k == "new_name") newName = v;
        }
        nlohmann::json data = nlohmann::json::object();
        if (action == "renameUser") {
            serverName = newName;
            data = {{"action", "renameUser"}, {"new_name", newName}};
        } else if (action == "authorizeUser") {
            registered = true;
            data = {{"action", "authorizeUser"}, {"result", 1}};
        } else if (action == "getUserData") {
            data = {{"action", "getUserData"},
                    {"user_data",
                     {{"name", serverName}, {"cups_array", "{}"}, {"is_authorized", registered ? 1 : 0}}}};
        }
        nlohmann::json body = {{"result", 1}, {"data", data.dump()}};
        return engine::HttpResponse{.code = 200, .body = body.dump(), .connected = true};
    };
    phone.SetVar("level", 43);  // the quest of this level: a name chosen or an account registered
    phone.SetVar("id", 4242);   // a player the server knows, not yet registered with an address
    phone.P().id = 4242;
    const std::string profile = menus_test::kPopups + "/ProfileWindowNew";
    // The account window is looked up by path on each call, since the one from the earlier call
    // has closed by then. The block and button name the half of the profile screen that the
    // player's state should show.
    auto openAccount = [&](const char* block, const char* button) {
        phone->Tap(menus_test::kMenu + "/UserBlock/Profile");
        phone->Run(0.6);
        phone->Tap(phone->Get(profile).FindDescendant(block)->FindChild(button)->Path());
        phone->Run(0.6);
        return &phone->Get(menus_test::kPopups + "/AuthWindow");
    };
    auto caption = [&] {
        return phone->Get(menus_test::kPopups + "/AuthWindow")
            .FindDescendant("Title")
            ->Get<engine::Label>()
            ->Text();
    };
    auto text = [&](const char* key) { return phone.In([&] { return tarvik::G::O().L10n->GetText(key); }); };

    engine::SceneObject* window = openAccount("profileBlockUnauth", "Login");
    EXPECT_TRUE(window->FindDescendant("tabRegister")->ActiveSelf());
    EXPECT_EQ(caption(), text("registration"));
    const std::string form = window->FindDescendant("tabRegister")->Path();
    phone->Type(form + "/regUsernameInput", "Olga");
    phone->Type(form + "/regEmailInput", "olga@example.org");
    phone->Type(form + "/regPasswordInput", "secret1");
    phone->Type(form + "/regPasswordReInput", "secret1");
    engine::Ref<engine::SceneObject> open(*window);
    phone->Tap(form + "/regButton");
    ASSERT_TRUE(phone->RunUntil([&] { return !open; }, 5));
    // The window closes before the rest has settled; this second leaves time for the quest step,
    // 43 to 44, and for the fresh profile with is_authorized 1.
    phone->Run(1);
    EXPECT_TRUE(registered);
    EXPECT_EQ(phone.Var("level"), 44) << "the registration is the naming quest's step";
    EXPECT_EQ(phone.P().is_authorized, 1);
    // The level window has to be dismissed, or it would lie over the menu when the profile button
    // is tapped next.
    ASSERT_TRUE(phone->RunUntilVisible("NextLevelWindow", 2));
    phone->Tap(phone->Get("NextLevelWindow").FindDescendant("Ok")->Path());
    phone->Run(0.5);

    window = openAccount("profileBlockAuth", "Rename");
    EXPECT_TRUE(window->FindDescendant("tabRename")->ActiveSelf());
    EXPECT_FALSE(window->FindDescendant("tabRegister")->ActiveSelf());
    EXPECT_EQ(caption(), text("nick_change"));

    // The registered player renames itself: the profile screen under the window shows the new name, and
    // the server's profile keeps it.
    const std::string rename = window->FindDescendant("tabRename")->Path();
    phone->Type(rename + "/usernameInput", "Olgerd");
    // The old Ref is empty, as its window is gone, so it is pointed at the new window before
    // waiting for that one to close.
    open = engine::Ref<engine::SceneObject>(*window);
    phone->Tap(rename + "/buttonRename");
    ASSERT_TRUE(phone->RunUntil([&] { return !open; }, 2));
    phone->RunUntil([&] { return phone.P().username == "Olgerd"; }, 2);
    EXPECT_EQ(serverName, "Olgerd");
    EXPECT_EQ(phone.P().username, "Olgerd");
    EXPECT_EQ(phone->Get(profile).FindDescendant("profileUsername")->Get<engine::Label>()->Text(), "Olgerd");
    EXPECT_EQ(phone->Faults(), 0);
}
