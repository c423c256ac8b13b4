/*
 * Runs the account window: it checks the typed fields, sends the rename, registration and login
 * requests, and applies their answers. The typing handlers set flags, and LateUpdate copies those
 * flags to the tabs, marks and buttons once a frame. Requests go through Send and need the online
 * context; answers come back to netListener, or straight to TakeNewName when a rename has already
 * closed the window. A successful registration or login ends in CloseAfterSuccess, which asks for
 * the profile again.
 */
#include "screens/account/auth_window.h"

#include <nlohmann/json.hpp>

#include "core/global.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/windows/window.h"
#include "data/data_manager.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "net/hub_client.h"
#include "net/online_context.h"
#include "profile/player_data.h"
#include "profile/quest_types.h"
#include "wire/json_members.h"

namespace tarvik {

namespace {

// Length in 16-bit units, as the text fields count it.
std::size_t Utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 sequence, and a 4-byte character takes two
        // 16-bit units. Three Cyrillic letters and one emoji are 3 * 2 + 4 = 10 bytes but 3 + 2 =
        // 5 units.
        const int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        units += bytes == 4 ? 2 : 1;
        i += static_cast<std::size_t>(bytes);
    }
    return units;
}

void LabelTagged(engine::SceneObject& object, const std::string& tag, const std::string& text) {
    if (!object.IsAlive()) return;
    // A tagged object without a label is passed over, and its children are still visited; a dead
    // object ends the walk for its whole branch.
    if (object.HasTag(tag))
        if (auto* label = object.Get<engine::Label>()) label->SetText(text);
    for (const auto& child : object.Children()) LabelTagged(*child, tag, text);
}

// The profile takes a new name: stored, shown wherever the player's name is, and the naming quest step
// counted. Runs from the reply, which comes after the window has closed.
void TakeNewName(engine::World& world, const std::string& name) {
    engine::Debug("NEW NAME: {}", name);
    // An answer without a new name arrives here as an empty text and must not wipe the stored one
    // or count the quest step.
    if (name.empty()) return;
    auto* global = G::Try();
    if (global && global->Metrics) global->Metrics->SetVariable("username", name);
    if (global && global->PlayerData) global->PlayerData->username = name;
    for (const auto& root : world.Roots()) LabelTagged(*root, "PlayerUsernameText", name);
    if (global && global->PlayerData) global->PlayerData->recordAction(QuestType::AccountNamed, 1);
}

}  // namespace

bool EmailPasses(const std::string& email) {
    return email.find('@') != std::string::npos && email.find('.') != std::string::npos;
}

// At least four 16-bit units; the password fields are held to the same rule. "Anna" passes with 4,
// "Ann" fails with 3, and two emoji pass because each counts as 2.
bool NamePasses(const std::string& text) {
    return Utf16Length(text) > 3;
}

// Whether the account is registered is the profile's, as the last profile reply left it.
void AuthWindow::ReadAuthorized() {
    // Without a profile the flag keeps its last value.
    if (auto* global = G::Try(); global && global->PlayerData)
        isAuthorized = global->PlayerData->is_authorized == 1;
}

void AuthWindow::Start() {
    context_ = OnlineContext::Find(GetWorld());
    if (context_) context_->Pull();
    ReadAuthorized();
    // The tab is chosen once, here. When a later profile reply changes isAuthorized, LateUpdate
    // changes the caption but leaves the tab as it is.
    if (isAuthorized)
        ShowRename();
    else
        ShowRegister();
}

// The view shows the visible tab, the marks and whether each button may be pressed; the caption follows
// the profile, which a reply may have changed since the last frame.
void AuthWindow::LateUpdate() {
    ReadAuthorized();
    auto show = [this](const char* name, bool on) {
        if (auto* object = Owner().FindDescendant(name)) object->SetActive(on);
    };
    show("tabRename", tab == AuthTab::Rename);
    show("tabRegister", tab == AuthTab::Register);
    show("tabLogin", tab == AuthTab::Login);
    show("regEmailCheck", regEmailCheck);
    show("regEmailUsed", regEmailUsed);
    show("regPasswordNotMatch", regPasswordNotMatch);
    show("loginEmailCheck", loginEmailCheck);
    show("loginEmailWrong", loginEmailWrong);
    show("loginPasswordWrong", loginPasswordWrong);
    // A button that may not be pressed is grey, its caption in the disabled colour.
    auto enable = [this](const char* name, bool on) {
        auto* object = Owner().FindDescendant(name);
        if (!object) return;
        if (auto* button = object->Get<engine::Button>()) button->interactable = on;
        auto* grey = object->Get<engine::Greyscale>();
        // The effect is added the first time a button is handled; later frames find it and just
        // switch it on or off.
        if (!grey) grey = &object->Add<engine::Greyscale>();
        grey->SetEnabled(!on);
        if (auto* text = object->FindChild("Text"))
            if (auto* label = text->Get<engine::Label>())
                label->color = on ? buttonTextEnabled : buttonTextDisabled;
    };
    // The tab caption: changing the name once registered, else registering.
    if (auto* title = Owner().FindDescendant("Title"))
        if (auto* label = title->Get<engine::Label>()) {
            const std::string key = isAuthorized ? "nick_change" : "registration";
            // The last key is remembered so that the text is looked up and set when the caption
            // changes, not on every frame.
            if (titleKey_ != key) {
                titleKey_ = key;
                if (auto* global = G::Try(); global && global->L10n)
                    label->SetText(global->L10n->GetText(key));
            }
        }
    enable("buttonRename", buttonRenameEnabled);
    enable("regButton", regIsFormReady);
    enable("loginButton", regIsFormReady);
}

void AuthWindow::ShowLogin() {
    engine::Debug("ShowLogin");
    tab = AuthTab::Login;
    // The registration and login forms share this flag, and both buttons follow it. It is cleared
    // on a tab change so that a completed form on one tab doesn't enable the button of the other.
    regIsFormReady = false;
}

void AuthWindow::ShowRename() {
    tab = AuthTab::Rename;
    buttonRenameEnabled = false;
}

void AuthWindow::ShowRegister() {
    // A registered player has nothing to register, so a request for this tab leads to the rename
    // tab.
    if (isAuthorized) {
        ShowRename();
        return;
    }
    tab = AuthTab::Register;
    regIsFormReady = false;
}

void AuthWindow::renameCheckFormCompleted() {
    buttonRenameEnabled = NamePasses(usernameInput);
}

void AuthWindow::renameMe() {
    // Tested again because the button follows its flag only at the next LateUpdate, and the text
    // may have changed since the flag was set.
    if (!NamePasses(usernameInput)) return;
    Send("renameUser", {{"new_name", usernameInput}});
    // The window goes without waiting for the answer, so the callback in Send must be able to
    // handle a rename without it.
    Owner().Destroy();
}

void AuthWindow::regTypeEmail() {
    // A new address makes the server's "already used" answer out of date, so that mark goes as
    // soon as the field is edited.
    regEmailUsed = false;
    regEmailCheck = EmailPasses(regEmailInput);
    regCheckFormCompleted();
}

void AuthWindow::regTypePassword() {
    regPasswordNotMatch = regPasswordInput != regPasswordReInput;
    regCheckFormCompleted();
}

void AuthWindow::regCheckFormCompleted() {
    // Two empty passwords match and show no mismatch mark, yet the form stays incomplete because
    // the password must also pass the length rule.
    regIsFormReady = regPasswordInput == regPasswordReInput && EmailPasses(regEmailInput) &&
                     NamePasses(regUsernameInput) && NamePasses(regPasswordInput);
}

void AuthWindow::sendRegister() {
    if (!regIsFormReady) return;
    Send("authorizeUser", {{"email", regEmailInput},
                           {"username", regUsernameInput},
                           {"password", HubClient::ComputeHash(regPasswordInput)}});
}

void AuthWindow::loginTypeEmail() {
    loginEmailCheck = EmailPasses(loginEmailInput);
    loginCheckFormCompleted();
}

void AuthWindow::loginCheckFormCompleted() {
    regIsFormReady = EmailPasses(loginEmailInput) && NamePasses(loginPasswordInput);
}

void AuthWindow::sendLogin() {
    if (!regIsFormReady) return;
    Send("loginUser", {{"email", loginEmailInput}, {"password", HubClient::ComputeHash(loginPasswordInput)}});
}

void AuthWindow::Send(const std::string& action, std::vector<std::pair<std::string, std::string>> fields) {
    if (!context_) return;
    // The id is read at the time of sending, so a request made after a login carries the id which
    // that login stored in the context.
    ApiFields all{{"action", action}, {"id", std::to_string(context_->choice.playerId)}};
    all.insert(all.end(), fields.begin(), fields.end());
    context_->api(
        "user_data", std::move(all),
        [self = engine::Ref<AuthWindow>(this), world = &GetWorld()](bool ok, const std::string& data) {
            // A failed or empty answer changes nothing: an open form keeps its input and can be
            // sent again.
            if (!ok || data.empty()) return;
            if (self) {
                self->netListener(data);
                return;
            }
            // A rename closes the window at once; its answer still names the player.
            auto reply = nlohmann::json::parse(data, nullptr, false);
            if (wire::TextOr(reply, "action") == "renameUser")
                TakeNewName(*world, wire::TextOr(reply, "new_name"));
        });
}

void AuthWindow::netListener(const std::string& data) {
    engine::Debug("jsonData: {}", data);
    auto reply = nlohmann::json::parse(data, nullptr, false);
    if (!reply.is_object()) return;
    const std::string action = wire::TextOr(reply, "action");
    // A missing result counts as 0, which matches none of the cases below, so the window stays
    // open.
    const int result = wire::IntOr(reply, "result", 0);
    if (action == "renameUser") {
        TakeNewName(GetWorld(), wire::TextOr(reply, "new_name"));
    } else if (action == "authorizeUser") {
        engine::Debug("RESULT: {}", result);
        if (result == -2) {
            regEmailUsed = true;
            regEmailCheck = false;
        } else if (result == 1) {
            if (auto* global = G::Try(); global && global->PlayerData)
                global->PlayerData->recordAction(QuestType::AccountNamed, 1);
            CloseAfterSuccess();
        }
    } else if (action == "loginUser") {
        engine::Debug("RESULT: {}", result);
        if (result == -2) {
            loginEmailWrong = true;
            loginEmailCheck = false;
        } else if (result == -1) {
            loginPasswordWrong = true;
        } else if (result == 1) {
            // The device takes the account's player id; a reply without a usable one keeps the old id.
            if (const auto id = wire::Integer(reply, "id")) {
                auto* global = G::Try();
                // The id is kept in two places, the profile and the online context, and both must
                // change together. This comes before CloseAfterSuccess, whose profile request
                // sends the id held by the profile.
                if (global && global->PlayerData) global->PlayerData->KeepId(*id);
                if (context_) context_->choice.playerId = *id;
            } else {
                engine::Warn("login reply without a numeric \"id\"; the player id stays");
            }
            CloseAfterSuccess();
        }
    }
}

// The window closes, and so does the profile screen under it (the first window of "PopupLayer"), and the
// profile is asked for again so that it shows the account.
void AuthWindow::CloseAfterSuccess() {
    // The lower window is looked up before this one closes, while the parent chain is still in
    // place.
    engine::SceneObject* below = nullptr;
    for (auto* o = Owner().Parent(); o && !below; o = o->Parent())
        if (o->Name() == "PopupLayer" && !o->Children().empty()) below = o->Children().front().get();
    if (auto* window = Owner().Get<Window>())
        window->Close();
    else
        Owner().Destroy();
    // This window may itself be the first in the layer, and then there is no second one to close.
    if (below && below != &Owner())
        if (auto* window = below->Get<Window>(); window && !window->IsClosing()) window->Close();
    if (auto* global = G::Try(); global && global->PlayerData) global->PlayerData->getPlayerData(false);
}

}  // namespace tarvik
