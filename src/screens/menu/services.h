#pragma once
// Short ways for the menus to reach the resident services of the registry (G::O()): the profile, the two
// databases and their `Variables`, texts, windows, scene loads, requests, sound and the maker's links. Each
// is one call into the real service; nothing here keeps state of its own.

#include <cstdint>
#include <string>

#include "core/app/settings.h"
#include "core/global.h"
#include "core/l10n/localization_manager.h"
#include "data/data_manager.h"
#include "engine/scene_object.h"
#include "net/http_client.h"
#include "profile/player_data.h"

namespace engine {
class Component;
class Label;
}  // namespace engine

namespace tarvik::menus {

// The services; each throws a clear message when "Main" has not set it.
PlayerData& Profile();
DataManager& Content();  // the read-only content database
DataManager& Player();   // the player's database
const SettingsValues& AppSettings();
int KeysPerChest();

// `Variables` rows of the player's database; a row that is not declared reads as the fallback.
double Number(const std::string& key, double fallback = 0);
inline int Integer(const std::string& key, int fallback = 0) {
    return static_cast<int>(Number(key, fallback));
}
std::string TextVar(const std::string& key, const std::string& fallback = "");
void SetNumber(const std::string& key, double value);
void SetTextVar(const std::string& key, const std::string& value);

// The player's sound setting: stored as "sound_state", applied to the sound service's switches and told to
// whatever shows it (the main menu's icon). The menu's button and the settings window change it only here.
void ChangeSoundState(int state);

// A named text; a missing one is logged and shows its key.
std::string T(const std::string& key);
LocalizationManager& LocalizationManagerOf();
// The text of a content row in the text table of T (L10nTypes::Gadgets, …); empty when there is none.
template <class Table>
std::string RowText(int id) {
    try {
        return LocalizationManagerOf().GetText<Table>(id);
    } catch (const std::exception&) {
        return {};
    }
}
// "English", "Russian": the name of the interface language.
std::string LanguageName();

// Windows: the template opened under the active scene's "PopupLayer" (else its first canvas), or under a
// given parent, through the window base. Null when nothing opened.
engine::SceneObject* OpenPopup(const std::string& path);
engine::SceneObject* OpenUnder(const std::string& path, engine::SceneObject& parent);
// Closes the window that the object belongs to (the nearest Window up the tree).
void CloseWindowOf(engine::SceneObject& object);

// Sends an API request; one that cannot be sent is logged and dropped, its listener is not called, and the
// answer is false.
bool Post(const std::string& method, const RequestData& fields, RequestListener listener,
          const engine::Component* owner = nullptr);
void PlaySound(const std::string& name);
// Opens an address in the browser or mail; an empty one opens nothing.
void OpenLink(const std::string& url);
// Local date as yyyymmdd, from the device's clock.
std::string Today();

// Shows or hides an object when it exists.
void Show(engine::SceneObject* object, bool on);
// The label of an object, or of its first descendant with one (null when there is none).
engine::Label* LabelOf(engine::SceneObject* object);
void SetText(engine::SceneObject* object, const std::string& text);

}  // namespace tarvik::menus
