/*
 * Loads a scene, counts its opening in the player's database and then tells subscribers which
 * scene gave way to which. Load subscribes for one SceneLoaded notice, OnSceneLoaded drops that
 * subscription and does the rest, and CountOpening adds to the scene's row or makes one. Members
 * hold both scene names between the two steps.
 */
#include "core/scenes/scene_loader.h"

#include <algorithm>
#include <stdexcept>

#include "core/global.h"
#include "core/global_component.h"
#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/input.h"
#include "engine/world.h"

namespace tarvik {

using MetricsTypes::SceneOpeningNumber;

void SceneLoader::Awake() {
    GetWorld().Input().multiTouch = false;
}

void SceneLoader::OnDestroy() {
    if (loadedToken_) GetWorld().SceneLoaded().Remove(std::exchange(loadedToken_, 0));
}

void SceneLoader::Load(const std::string& sceneName) {
    // A request made while a load is under way is dropped, not queued, so loadedToken_ has one
    // subscription to track.
    if (loading.op) return;
    auto& world = GetWorld();
    prevSceneName = world.ActiveScene();
    loading = {true, 0, false};
    nextSceneName = sceneName;
    // Subscribed before LoadScene so that a notice sent during that call is not missed.
    loadedToken_ = world.SceneLoaded().Add([this](const std::string& name) { OnSceneLoaded(name); });
    try {
        world.LoadScene(nextSceneName);
    } catch (...) {
        // The subscription and the loading state are both undone before the rethrow; with loading
        // left set, later calls to Load would return at once.
        world.SceneLoaded().Remove(std::exchange(loadedToken_, 0));
        loading = {};
        throw;
    }
}

void SceneLoader::OnSceneLoaded(const std::string&) {
    auto& world = GetWorld();
    world.SceneLoaded().Remove(std::exchange(loadedToken_, 0));
    loading = {false, 1, true};
    // A failed write ends the handling there (reported like any failed step): no event for an uncounted
    // opening.
    world.Guard(this, [&] {
        auto* global = G::Try();
        if (global && global->Metrics) {
            auto& device = world.GetPorts().device;
            CountOpening(*global->Metrics, nextSceneName,
                         device ? static_cast<std::int64_t>(device->UnixTime()) : 0);
        } else {
            engine::Warn("scene openings are not counted: no player database");
        }
        OnSceneChanged.Invoke(prevSceneName, nextSceneName);
    });
}

void SceneLoader::CountOpening(DataManager& metrics, const std::string& sceneName, std::int64_t now) {
    auto rows = metrics.GetTableData<SceneOpeningNumber>();
    auto found =
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r->scene_name == sceneName; });
    if (found != rows.end()) {
        // The update works on a copy, so the row from GetTableData keeps its old count if the
        // write throws. A count of 4 goes to the database as 5.
        auto row = std::make_shared<SceneOpeningNumber>(**found);
        row->openings += 1;
        row->date = now;
        metrics.UpdateRowData(row);
        return;
    }
    // Both rows belong to one transaction, and a throw from either add skips the Commit.
    DataManager::Transaction transaction(metrics);
    metrics.AddRowData(SceneOpeningNumber{0, "first_run", 1, now});
    metrics.AddRowData(SceneOpeningNumber{0, sceneName, 1, now});
    transaction.Commit();
}

void LoadScene(const std::string& sceneName) {
    auto* global = G::Try();
    if (!global || !global->SceneLoader)
        throw std::runtime_error("no scene loader in the registry to load '" + sceneName + "'");
    global->SceneLoader->Load(sceneName);
}

}  // namespace tarvik
