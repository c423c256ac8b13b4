#include "app/main_scene.h"

#include <filesystem>

#include "core/ads/ads_agent.h"
#include "core/app/startup.h"
#include "core/data/database_component.h"
#include "core/data/storage_notice.h"
#include "core/events/events_server.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/scenes/scene_loader.h"
#include "core/sound/simple_audio_manager.h"
#include "core/widgets/notice.h"
#include "core/widgets/widgets.h"
#include "core/windows/scene_popups.h"
#include "core/windows/scene_routes.h"
#include "core/windows/window.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "net/http_client.h"
#include "net/hub_client.h"
#include "net/online_context.h"
#include "profile/player_data.h"
#include "profile/regional_routing.h"
#include "screens/lobby/online_profile_link.h"

namespace tarvik {

namespace {

// The profile's answers to the windows that change scenes (the exit and restart buttons).
class ProfileSceneRoutes : public engine::Component, public SceneRoutes {
  public:
    explicit ProfileSceneRoutes(PlayerData& profile) : profile_(&profile) {}
    void ReopenOnMenu(MenuPanel panel) override {
        switch (panel) {
            case MenuPanel::SingleSelect:
                profile_->autoShowSingleSelect = true;
                break;
            case MenuPanel::OtherGames:
                profile_->autoShow2048 = true;
                break;
            case MenuPanel::NetworkSelect:
                profile_->autoShowNetworkSelect = true;
                break;
        }
    }
    bool IsNetwork() const override { return profile_->is_network; }
    void ClearNetwork() override { profile_->is_network = false; }
    std::string GameTypeScene() const override { return profile_->gameTypeScene; }
    void ReportSingleGameStart() override { profile_->sendGameStat(1); }

  private:
    PlayerData* profile_;
};

// "http://host:port/json/" as the routing wants it: the base and the path.
void SplitLookup(const std::string& address, std::string& host, std::string& path) {
    auto scheme = address.find("://");
    auto slash = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (slash == std::string::npos) {
        host = address + "/";
        path.clear();
        return;
    }
    host = address.substr(0, slash + 1);
    path = address.substr(slash + 1);
}

}  // namespace

SettingsValues LoadShippedSettings(const std::string& assetFolder, const std::string& overlayFile) {
    SettingsValues values = LoadSettingsFile(assetFolder + "/settings.toml");
    if (!overlayFile.empty()) values = LoadSettingsFile(overlayFile, std::move(values));
    return values;
}

void BuildStartScene(engine::SceneObject& root, const StartConfig& config) {
    root.AddChild("Importer").Add<DatabaseImporter>(config.import);
}

namespace {

// A service object: at the top of the tree, kept over scene loads, and asleep until the whole of "Main" is
// composed, so that every component is configured before it is created.
engine::SceneObject& ServiceObject(engine::World& world, std::vector<engine::SceneObject*>& objects,
                                   const char* name) {
    auto& object = world.CreateRoot(name);
    object.SetActive(false);
    object.Add<DoNotDestroy>();
    objects.push_back(&object);
    return object;
}

}  // namespace

void ComposeMain(engine::SceneObject& root, const StartConfig& config) {
    auto& world = root.GetWorld();
    auto& device = *world.GetPorts().device;
    const std::string assets = device.AssetFolder();
    SettingsValues values = config.settings ? *config.settings : LoadShippedSettings(assets);
    auto declaration = config.playerVariables ? *config.playerVariables
                                              : LoadVariableDeclarations(assets + "/player_variables.toml");

    std::vector<engine::SceneObject*> objects;

    // The registry first: it is set in the creation phase before any other service is created.
    auto& globals = ServiceObject(world, objects, "Globals");
    auto& global = globals.Add<Global>();
    global.Settings = &globals.Add<Settings>(values);
    global.Variables = &globals.Add<Variables>(values.keysPerChest);

    auto& dictionary = ServiceObject(world, objects, "Dictionary");
    dictionary.Add<DataManagerComponent>(ContentDatabaseSettings(assets),
                                         [&global](DataManager& m) { global.Dictionary = &m; });
    auto& metrics = ServiceObject(world, objects, "Metrics");
    auto playerSettings = PlayerDatabaseSettings(device.DataFolder(), std::move(declaration));
    playerSettings.beforeUpkeepStatement = config.beforePlayerUpkeep;
    metrics.Add<DataManagerComponent>(std::move(playerSettings),
                                      [&global](DataManager& m) { global.Metrics = &m; });
    metrics.Add<StorageNotices>();

    auto& l10nObject = ServiceObject(world, objects, "L10n");
    auto& l10n = l10nObject.Add<LocalizationManager>();
    l10nObject.Add<DataManagerComponent>(TextDatabaseSettings(assets),
                                         [&l10n](DataManager& m) { l10n.dataManager = &m; });
    global.L10n = &l10n;

    auto& audioObject = ServiceObject(world, objects, "Audio");
    auto& audio = audioObject.Add<SimpleAudioManager>();
    audio.musicVolume = values.sound.musicVolume;
    audio.audioClips = values.sound.effects;
    audio.musicTracks = values.sound.music;
    global.SimpleAudioManager = &audio;
    // Every generic button dips when tapped and then sounds "button-press" and answers.
    world.buttonFeel = [](engine::Button& button) {
        button.Owner().GetOrAdd<ButtonController>().isReusable = true;
    };

    auto& adsObject = ServiceObject(world, objects, "Ads");
    auto& ads = adsObject.Add<AdsAgent>();
    ads.androidAppKey = values.adverts.appKey;
    ads.testingMode = values.adverts.testingMode;
    if (config.advertClip) ads.clip = *config.advertClip;
    global.AdsAgent = &ads;
    global.SpareAdsAgent = &adsObject.Add<SpareAdsAgent>();
    adsObject.Add<AnalyticsStarter>();

    // The event bus with its two channels: the level-up, which the profile publishes, and the one for
    // trying the bus from the developer scene.
    auto& eventsObject = ServiceObject(world, objects, "Events");
    global.EventsServer = &eventsObject.Add<EventsServer>();
    eventsObject.Add<PlayerEventHost>("PlayerData");
    eventsObject.Add<TestEventHost>("DeveloperScene");

    auto& loaderObject = ServiceObject(world, objects, "SceneLoader");
    global.SceneLoader = &loaderObject.Add<SceneLoader>();

    // The offers made on scene changes, with the advert intervals of the settings.
    auto& invoker = ServiceObject(world, objects, "WindowsInvoker").Add<WindowsInvoker>();
    invoker.adsInMainMenu = values.ads.inMainMenu;
    invoker.firstRepetRewardVideo = values.ads.firstRepetRewardVideo;

    global.Informer = &ServiceObject(world, objects, "Informer").Add<Informer>();

    global.HTTPClient = &ServiceObject(world, objects, "HTTP").Add<HTTPClient>(values.apiBase);

    // The player's profile, with the calls it makes upward: the level-up event, windows, texts.
    auto& profileObject = ServiceObject(world, objects, "PlayerData");
    auto& profile = profileObject.Add<PlayerData>();
    global.PlayerData = &profile;
    profile.hooks.levelUp = [](int level) {
        if (auto* events = G::O().EventsServer)
            events->Invoke(PlayerEvent(PlayerEvent::EventName::NewLevel, level));
    };
    profile.hooks.openWindow = [](engine::SceneObject& window) {
        if (auto* w = window.Get<Window>()) w->Open();
    };
    profile.hooks.text = [](const std::string& key) {
        auto* l10n = G::O().L10n;
        return l10n ? l10n->GetText(key) : key;
    };
    profile.hooks.keysPerChest = [] { return G::O().Variables ? G::O().Variables->KeysPerChest : 5; };
    profile.hooks.gameVersion = [version = values.appVersion] { return version; };
    profileObject.Add<ProfileSceneRoutes>(profile);

    // The regional routing: the country decides the API base and the hub server.
    auto& routing = ServiceObject(world, objects, "Routing").Add<RegionalRouting>();
    SplitLookup(CountryLookupOf(values), routing.lookupHost, routing.lookupPath);
    routing.language = [] {
        auto* l10n = G::O().L10n;
        return l10n && l10n->lang() == Language::Russian ? std::string("Russian") : std::string("English");
    };

    // The hub client, which the routing points at the relay the API names, and what online play needs of
    // the profile and the HTTP client.
    auto& hub = ServiceObject(world, objects, "Hub").Add<HubClient>(values.hubHost, values.hubPort);
    global.HubClient = &hub;
    engine::Ref<HubClient> hubRef(hub);
    routing.setHubServer = [hubRef](const std::string& node) {
        if (hubRef) hubRef.Get()->serverName = node;
    };
    LinkOnlineToProfile(ServiceObject(world, objects, "Online").Add<OnlineContext>());

    // Components of "Main" itself, which the first scene load replaces.
    root.Add<FPSUnlock>();
    auto& next = root.Add<onGlobalsLoaded>();
    next.nextSceneIndex = SceneIndex::Scene1;
    next.scenesIndexes[1] = values.firstScene;

    // The creation phase, in the order above.
    for (auto* object : objects) object->SetActive(true);
}

}  // namespace tarvik
