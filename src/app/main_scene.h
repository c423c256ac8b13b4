#pragma once
// The start-up scenes: the first scene, which carries an older player database over and loads "Main", and
// "Main", whose objects carry every service for the whole run and survive every later scene load.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ads/ads_agent.h"
#include "core/app/settings.h"
#include "data/data_variable.h"
#include "data/database_importer.h"

namespace engine {
class SceneObject;
}

namespace tarvik {

inline constexpr const char* kStartScene = "First";
inline constexpr const char* kRewardedVideoTemplate = "Windows/RewardedVideo";

// What the command line and the platform add to the shipped configuration. What is left empty is read from
// the asset folder when "Main" is composed (settings.toml, player_variables.toml).
struct StartConfig {
    std::optional<SettingsValues> settings;
    std::optional<std::vector<DataVariableInitializer>> playerVariables;
    ImportOptions import;
    // The clip that stands for a rewarded video, when the advert port has one.
    std::optional<AdvertClip> advertClip;
    // Called before each statement of the player database's start-up upkeep (tests stop a start there).
    std::function<void(const std::string& sql)> beforePlayerUpkeep;
};

// The shipped defaults of the asset folder, then the file of --config when there is one.
SettingsValues LoadShippedSettings(const std::string& assetFolder, const std::string& overlayFile = {});

void BuildStartScene(engine::SceneObject& root, const StartConfig& config);
void ComposeMain(engine::SceneObject& root, const StartConfig& config);
// The full-screen clip of our own that stands for a rewarded video.
void BuildRewardedVideoClip(engine::SceneObject& root);

}  // namespace tarvik
