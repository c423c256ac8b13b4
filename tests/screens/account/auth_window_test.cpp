#include <gtest/gtest.h>

#include "screens/menu/services.h"

#include "../lobby/online_rig.h"
#include "../menus/menus_fixture.h"
#include "engine/ui/button.h"
#include "screens/account/auth_window.h"

using namespace tarvik;

TEST(AuthChecks, NamesNeedFourCharactersAndAddressesAnAtAndADot) {
    EXPECT_FALSE(NamePasses("abc"));
    EXPECT_TRUE(NamePasses("abcd"));
    EXPECT_FALSE(NamePasses("ИВа"));  // three letters of two bytes each are still three
    EXPECT_TRUE(NamePasses("Иван"));
    EXPECT_FALSE(EmailPasses("me@home"));
    EXPECT_TRUE(EmailPasses("me@home.org"));
}

namespace {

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
    const auto firstId = rig.phones[0]->context->choice.playerId;
    auto& reg = Open(rig, 0);
    rig.Run(0.1);
    EXPECT_EQ(reg.tab, AuthTab::Register);
    reg.regUsernameInput = "Olga";
    reg.regEmailInput = "olga@example.org";
    reg.regPasswordInput = "secret1";
    reg.regPasswordReInput = "secret2";
    reg.regTypeEmail();
    reg.regTypePassword();
    EXPECT_TRUE(reg.regPasswordNotMatch);
    EXPECT_FALSE(reg.regIsFormReady);
    reg.regPasswordReInput = "secret1";
    reg.regTypePassword();
    ASSERT_TRUE(reg.regIsFormReady);
    int changed = 0;
    reg.onAccountChanged = [&] { ++changed; };
    reg.sendRegister();
    rig.Run(0.1);
    EXPECT_EQ(changed, 1);

    auto& login = Open(rig, 1);
    rig.Run(0.1);
    login.ShowLogin();
    login.loginEmailInput = "olga@example.org";
    login.loginPasswordInput = "wrong-one";
    login.loginTypeEmail();
    login.sendLogin();
    rig.Run(0.1);
    EXPECT_TRUE(login.loginPasswordWrong);  // the window stays open
    EXPECT_NE(rig.phones[1]->context->choice.playerId, firstId);

    login.loginPasswordInput = "secret1";
    login.loginCheckFormCompleted();
    login.onAccountChanged = [&] { ++changed; };
    login.sendLogin();
    rig.Run(0.1);
    EXPECT_EQ(rig.phones[1]->context->choice.playerId, firstId);
    EXPECT_EQ(changed, 2);
}

TEST(AuthWindow, RenameSendsOnlyANameThatPassesAndClosesAtOnce) {
    onlinetest::Rig rig(1, "rename");
    auto& window = Open(rig, 0, true);
    rig.Run(0.1);
    EXPECT_EQ(window.tab, AuthTab::Rename);
    std::string renamed;
    window.onRenamed = [&](const std::string& n) { renamed = n; };
    window.usernameInput = "Bob";
    window.renameCheckFormCompleted();
    EXPECT_FALSE(window.buttonRenameEnabled);
    window.renameMe();
    rig.Run(0.1);
    EXPECT_TRUE(renamed.empty());
    window.usernameInput = "Bobby";
    window.renameCheckFormCompleted();
    EXPECT_TRUE(window.buttonRenameEnabled);
    window.renameMe();
    rig.Run(0.1);
    EXPECT_EQ(renamed, "Bobby");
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
    EXPECT_FALSE(window->FindDescendant("regButton")->Get<engine::Button>()->interactable);
    EXPECT_EQ(phone->Faults(), 0);
}
