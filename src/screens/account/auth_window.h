#pragma once
// The account window: rename, register an e-mail and password, or log in from another device (which then
// takes that account's player id). Each form checks its fields as they are typed and sends only when
// they pass; the password travels as its MD5 digest, never as typed.

#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/geometry.h"
#include "kit/theme.h"

namespace engine {
class SceneObject;
}

namespace tarvik {

class OnlineContext;

// The field checks: an e-mail holds "@" and "."; a name or password is longer than 3 characters (counted
// in 16-bit units).
bool EmailPasses(const std::string& email);
bool NamePasses(const std::string& text);

enum class AuthTab { Rename, Register, Login };

class AuthWindow : public engine::Component {
  public:
    bool isAuthorized = false;  // the profile's "is_authorized"
    AuthTab tab = AuthTab::Register;

    // The typed fields.
    std::string usernameInput, regUsernameInput, regEmailInput, regPasswordInput, regPasswordReInput,
        loginEmailInput, loginPasswordInput;
    // The marks and button states the template shows.
    bool buttonRenameEnabled = false, regEmailCheck = false, regEmailUsed = false,
         regPasswordNotMatch = false, loginEmailCheck = false, loginEmailWrong = false,
         loginPasswordWrong = false;
    bool regIsFormReady = false;  // the visible form (register or login) passed its checks
    // The captions of a button that may and may not be pressed.
    engine::Color buttonTextEnabled = kit::colors::kWalnutDark,
                  buttonTextDisabled = kit::colors::kWalnutDark.WithAlpha(0.6f);

    void ShowLogin();
    void ShowRename();
    void ShowRegister();
    void renameCheckFormCompleted();
    void renameMe();
    void regTypeEmail();
    void regTypePassword();
    void regCheckFormCompleted();
    void sendRegister();
    void loginTypeEmail();
    void loginCheckFormCompleted();
    void sendLogin();
    void netListener(const std::string& data);

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    void Send(const std::string& action, std::vector<std::pair<std::string, std::string>> fields);
    void CloseAfterSuccess();
    void ReadAuthorized();
    OnlineContext* context_ = nullptr;
    std::string titleKey_;  // the text key the tab caption shows
};

// The template "AuthWindow".
void BuildAuthWindow(engine::SceneObject& root);

}  // namespace tarvik
