#pragma once
// What the menus ask of the services below them, in one place: the databases, texts, the profile, windows,
// scene loads, requests, rewarded videos, sound and links. Each call goes through a replaceable function,
// so the resident services plug in when they are composed and tests put their own in; until then the
// defaults work on the device alone (the player's database in the data folder, no server, no video).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/signal.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace tarvik {

class DataManager;

namespace menus {

// The profile fields the menus read and write, named as the profile names them.
struct ProfileView {
    std::int64_t id = 0;
    int level = 1;
    std::int64_t keys = 0;
    std::int64_t crystals = 0;
    int is_authorized = 0;
    std::string username;
    int currentAvatar = 0, currentCover = 0, currentGadget = 0, currentCompanion = 0;
    int cupsCount1 = 0, cupsCount2 = 0, cupsCount3 = 0;
    int netPlayersTotal = 0;
    int division = 1, divisionWins = 0, divisionThreshold2 = 0, divisionThreshold3 = 0;
    // In memory for the run.
    int menuOpens = 0;
    bool autoShowSingleSelect = false, autoShow2048 = false, autoShowNetworkSelect = false;
    int isPrivate = 0;
    // The next game.
    int gameTypeID = 1;
    std::string gameTypeName = "perevodnoy";
    std::string gameTypeScene = "SinglePlayer";
    bool is_network = false;
    int playersCount = 2;
    int gameTypeDiffLevel = 1, game2048DiffLevel = 1, gameBlocksDiffLevel = 1;
    bool isDoubleKeys = false;
};

// The status of a reply, as the HTTP client reports it.
enum class ReplyStatus { OK, NoConnection, ServerNotResponding, BadRequest };
using Fields = std::vector<std::pair<std::string, std::string>>;
using ReplyListener = std::function<void(ReplyStatus status, const std::string& data)>;

// The outcome of a rewarded video, as the advertising agent raises it.
enum class VideoStatus { RewardVideoFinished, RewardVideoClosed };

class MenuServices {
  public:
    explicit MenuServices(engine::World& world);
    ~MenuServices();

    // --- Databases ---
    std::function<DataManager&()> content;
    std::function<DataManager&()> player;

    // --- `Variables` of the player's database (a missing row reads as its default) ---
    double Number(const std::string& key, double fallback = 0);
    int Integer(const std::string& key, int fallback = 0) { return static_cast<int>(Number(key, fallback)); }
    std::string TextVar(const std::string& key, const std::string& fallback = "");
    void SetNumber(const std::string& key, double value);
    void SetTextVar(const std::string& key, const std::string& value);

    // --- Texts: by key, and the text of a content row (table "Single_games", "Gadgets", …) ---
    std::function<std::string(const std::string& key)> text;
    std::function<std::string(const std::string& table, int id)> rowText;
    std::function<std::string()> languageName;  // "English", "Russian"
    std::string T(const std::string& key) { return text(key); }

    // --- Profile ---
    ProfileView profile;
    std::function<void()> updateValues;  // reloads the stored fields into `profile`
    std::function<bool(std::int64_t)> changeKeys;
    std::function<bool(std::int64_t)> changeCrystals;
    std::function<void(int action, double value)> recordAction;
    std::function<void(bool checkGames)> getPlayerData;
    std::function<void(int kind)> sendGameStat;
    // Raised when a profile reply has refreshed the profile; the menu's user block listens.
    engine::Signal<> profileChanged;

    // --- Windows and scenes ---
    // Creates the template under the parent and opens it; null when the template is not registered.
    engine::SceneObject* OpenWindow(const std::string& path, engine::SceneObject& parent);
    // Opens under the scene object "PopupLayer", else the scene's first canvas.
    engine::SceneObject* OpenPopup(const std::string& path);
    std::function<void(engine::SceneObject& window)> openWindow;   // plays the window's opening
    std::function<void(engine::SceneObject& window)> closeWindow;  // closes (and destroys) it
    std::function<void(const std::string& scene)> loadScene;

    // --- Requests, video, sound, links ---
    std::function<void(const std::string& method, const Fields& fields, ReplyListener listener)> post;
    std::function<void()> showRewardedVideo;
    engine::Signal<VideoStatus> videoEvents;
    std::function<void(bool effects, bool music)> setSound;
    std::function<void(const std::string& name)> playSound;
    std::function<void(const std::string& url)> openLink;
    // Settings of the maker's addresses ("vk", "our_games_android", "our_games", "site", "mail",
    // "policy", "store_page"); an empty one hides its button.
    std::map<std::string, std::string> links;
    std::string Link(const std::string& name) const;
    std::function<std::string()> today;  // local date as yyyymmdd
    std::function<std::string()> appVersion;
    std::function<std::string()> platform;
    int keysPerChest = 5;
    int firstRepeatRewardVideo = 3, secondRepeatRewardVideo = 30;

  private:
    void UseDefaults();
    void LoadProfile();
    engine::World& world_;
    std::unique_ptr<DataManager> content_, player_, texts_;
    std::map<std::string, std::map<int, std::string>> textTables_;
    void LoadTexts();
};

// The menus' services of this world, made on first use on an object that outlives scene loads.
MenuServices& Services(engine::World& world);
MenuServices& Services();

// Closes a window after a delay, unless it is gone by then.
void CloseLater(engine::Component& owner, engine::SceneObject& window, float seconds);

}  // namespace menus
}  // namespace tarvik
