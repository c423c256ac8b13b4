#include "app/main_scene.h"

#include <filesystem>

#include "core/ads/ads_agent.h"
#include "core/app/startup.h"
#include "core/data/database_component.h"
#include "core/global_component.h"
#include "core/l10n/localization_manager.h"
#include "core/sound/simple_audio_manager.h"
#include "core/windows/window.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "net/http_client.h"
#include "profile/player_data.h"

namespace tarvik {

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

    auto& adsObject = ServiceObject(world, objects, "Ads");
    auto& ads = adsObject.Add<AdsAgent>();
    ads.androidAppKey = values.adverts.appKey;
    ads.testingMode = values.adverts.testingMode;
    if (config.advertClip) ads.clip = *config.advertClip;
    global.AdsAgent = &ads;
    global.SpareAdsAgent = &adsObject.Add<SpareAdsAgent>();
    adsObject.Add<AnalyticsStarter>();

    // The HTTP client and the profile. The profile's hooks reach the services above it.
    global.HTTPClient = &ServiceObject(world, objects, "HTTP").Add<HTTPClient>(values.apiBase);
    auto& player = ServiceObject(world, objects, "PlayerData").Add<PlayerData>();
    player.hooks.text = [&l10n](const std::string& key) { return l10n.GetText(key); };
    player.hooks.keysPerChest = [&global] { return global.Variables->KeysPerChest; };
    player.hooks.gameVersion = [&global] { return global.Settings->appVersion; };
    player.hooks.openWindow = [](engine::SceneObject& window) {
        if (auto* w = window.Get<Window>()) w->Open();
    };
    global.PlayerData = &player;

    // Services of their own engineers, each added here when it lands:
    // HOOK(EventsServer): global.EventsServer = &ServiceObject(world, objects, "Events").Add<EventsServer>();
    // HOOK(SceneLoader): global.SceneLoader = &ServiceObject(world, objects,
    // "SceneLoader").Add<SceneLoader>(); HOOK(HubClient): global.HubClient = &ServiceObject(world, objects,
    // "Hub").Add<HubClient>(values.hubHost, values.hubPort); HOOK(PlayerData): global.PlayerData =
    // &ServiceObject(world, objects, "PlayerData").Add<PlayerData>(); HOOK(HTTPClient): global.HTTPClient =
    // &ServiceObject(world, objects, "HTTP").Add<HTTPClient>(values.apiBase); HOOK(Informer): global.Informer
    // = &ServiceObject(world, objects, "Informer").Add<Informer>();

    // Components of "Main" itself, which the first scene load replaces.
    root.Add<FPSUnlock>();
    auto& next = root.Add<onGlobalsLoaded>();
    next.nextSceneIndex = SceneIndex::Scene1;
    next.scenesIndexes[1] = values.firstScene;

    // The creation phase, in the order above.
    for (auto* object : objects) object->SetActive(true);
}

}  // namespace tarvik
