/*
 * Forwards each menu request to a service that is looked up in the registry, or in the current
 * world's ports, at the moment of the call. The profile, databases, settings and language lookups
 * insist on their service and throw without it. Sound, requests, links and the clock test for null
 * and carry on without theirs. Reads of player variables turn a database exception into the
 * caller's fallback, and T turns a missing text into its key, so a view can still be drawn from
 * incomplete data.
 */
#include "screens/menu/services.h"

#include <ctime>
#include <stdexcept>

#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "core/sound/simple_audio_manager.h"
#include "core/windows/popups.h"
#include "core/windows/window.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace tarvik::menus {

namespace {

// Throws a runtime_error, which the DataManagerException handlers below do not catch: an unset
// service surfaces even where an undeclared row would give a fallback. The registry keeps the
// object; callers only borrow the reference.
template <class T>
T& Required(T* service, const char* name) {
    if (!service) throw std::runtime_error(std::string("the registry has no ") + name);
    return *service;
}

}  // namespace

PlayerData& Profile() {
    return Required(G::O().PlayerData, "PlayerData");
}
DataManager& Content() {
    return Required(G::O().Dictionary, "Dictionary");
}
DataManager& Player() {
    return Required(G::O().Metrics, "Metrics");
}
const SettingsValues& AppSettings() {
    return Required(G::O().Settings, "Settings");
}
int KeysPerChest() {
    auto* variables = G::O().Variables;
    // Without a variables service a chest costs 5 keys, so this getter, unlike its neighbours,
    // does not throw.
    return variables ? variables->KeysPerChest : 5;
}
LocalizationManager& LocalizationManagerOf() {
    return Required(G::O().L10n, "L10n");
}

double Number(const std::string& key, double fallback) {
    try {
        return Player().GetVariable(key).number;
    } catch (const DataManagerException&) {
        return fallback;
    }
}

std::string TextVar(const std::string& key, const std::string& fallback) {
    try {
        // The fallback covers two cases: a row that is declared but holds no text, here, and a row
        // that cannot be read, in the handler.
        return Player().GetVariable(key).text.value_or(fallback);
    } catch (const DataManagerException&) {
        return fallback;
    }
}

void SetNumber(const std::string& key, double value) {
    Player().SetVariable(key, value);
}
void ChangeSoundState(int state) {
    // The value is stored first, so the choice is kept even with no sound service. The service's
    // switches are set before the signal fires, so listeners run with the new state already
    // applied.
    SetNumber("sound_state", state);
    if (auto* audio = G::O().SimpleAudioManager) {
        audio->ApplySoundState(state);
        audio->onSoundState.Invoke(state);
    }
}

void SetTextVar(const std::string& key, const std::string& value) {
    Player().SetVariable(key, value);
}

std::string T(const std::string& key) {
    // A view built outside the application (no registry, no texts) shows its keys.
    auto* global = G::Try();
    if (!global || !global->L10n) return key;
    try {
        return global->L10n->GetText(key);
    } catch (const LocalizationManagerException& e) {
        engine::Warn("text '{}': {}", key, e.what());
        return key;
    }
}

std::string LanguageName() {
    // Every language other than Russian is reported as English.
    return LocalizationManagerOf().lang() == Language::Russian ? "Russian" : "English";
}

engine::SceneObject* OpenUnder(const std::string& path, engine::SceneObject& parent) {
    return OpenWindow(parent.GetWorld(), path, parent);
}

engine::SceneObject* OpenPopup(const std::string& path) {
    auto& world = engine::World::Current();
    engine::SceneObject* parent = FindInActiveScene(world, "PopupLayer");
    if (!parent) parent = FirstCanvas(world);
    if (!parent) {
        engine::Warn("no layer for window '{}'; nothing opens", path);
        return nullptr;
    }
    return OpenWindow(world, path, *parent);
}

void CloseWindowOf(engine::SceneObject& object) {
    // The walk begins at the object itself and stops at the nearest window of either kind. One
    // that is already closing is left alone, so a second tap does not close it twice. With no
    // window up to the root, the object itself is destroyed.
    for (auto* o = &object; o; o = o->Parent()) {
        if (auto* window = o->Get<Window>()) {
            if (!window->IsClosing()) window->Close();
            return;
        }
        if (auto* dialog = o->Get<WindowUIE>()) {
            if (!dialog->IsClosing()) dialog->Close();
            return;
        }
    }
    object.Destroy();
}

bool Post(const std::string& method, const RequestData& fields, RequestListener listener,
          const engine::Component* owner) {
    auto* client = G::O().HTTPClient;
    if (!client) {
        engine::Warn("no HTTP client; {} not sent", method);
        return false;
    }
    // The listener is moved away here, so nothing after this line may use it.
    client->SendRequest(method, fields, std::move(listener), owner);
    return true;
}

void PlaySound(const std::string& name) {
    if (auto* audio = G::O().SimpleAudioManager) audio->PlayOneShot(name);
}

void OpenLink(const std::string& url) {
    if (url.empty()) return;
    if (auto* links = engine::World::Current().GetPorts().links.get()) links->Open(url);
}

std::string Today() {
    auto* device = engine::World::Current().GetPorts().device.get();
    // The offset is added before gmtime_r, so the UTC breakdown yields the local date. With a
    // clock of 82800 (23:00 on 1 January 1970) and an offset of 7200, the sum is 90000 and the
    // result "19700102". Without a device the result is "19700101".
    double now = device ? device->UnixTime() + device->UtcOffsetSeconds() : 0;
    auto t = static_cast<std::time_t>(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

void Show(engine::SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

engine::Label* LabelOf(engine::SceneObject* object) {
    if (!object) return nullptr;
    if (auto* label = object->Get<engine::Label>()) return label;
    return object->GetInChildren<engine::Label>();
}

void SetText(engine::SceneObject* object, const std::string& text) {
    if (auto* label = LabelOf(object)) label->SetText(text);
}

}  // namespace tarvik::menus
