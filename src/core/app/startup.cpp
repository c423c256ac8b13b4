#include "core/app/startup.h"

#include "core/global.h"
#include "core/global_component.h"
#include "core/scenes/scene_loader.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

void DatabaseImporter::Start() {
    auto& world = GetWorld();
    auto& device = *world.GetPorts().device;
    result = ImportOldDatabase(device.DataFolder() + "/", device.AppFolder(), options);
    // Straight through the engine: the scene loader lives in "Main" and does not count this load.
    world.LoadScene(kMainScene);
}

void DoNotDestroy::Awake() {
    if (Owner().Parent()) {
        // Only objects at the top of the tree can outlive their scene; a nested one goes with it.
        engine::Warn("{}: DoNotDestroy on an object that is not at the top of the tree", Owner().Path());
        return;
    }
    Owner().DontDestroyOnLoad();
}

void FPSUnlock::Start() {
    auto& world = GetWorld();
    if (auto& device = world.GetPorts().device) {
        int rate = device->RefreshRate();
        if (rate > 0) world.targetFrameRate = rate;
    }
}

void onGlobalsLoaded::Start() {
    auto index = static_cast<std::size_t>(nextSceneIndex);
    if (index == 0 || index >= scenesIndexes.size()) return;
    const std::string& name = scenesIndexes[index];
    if (name.empty()) return;
    // Through the scene loader, which counts this opening (on a new database its rows are then "first_run"
    // and this scene, ids 1 and 2) and raises its scene-changed event.
    LoadScene(name);
}

}  // namespace tarvik
