#pragma once
// Loads a scene in place of the current one, counts each scene's openings (with the time of the last) in the
// player's database table SceneOpeningNumber, and then raises OnSceneChanged with the previous and the next
// scene's names. It also turns multi-touch off for the whole run.

#include <cstdint>
#include <string>

#include "core/base/vexa_behavior.h"
#include "engine/signal.h"

namespace tarvik {

class DataManager;

class SceneLoader : public VexaBehavior {
  public:
    // A loading scene shown between two scenes; empty selects the direct load, the only one built.
    std::string loadingSceneName;
    float delayBeforHideLoadingScene = 0;
    bool unloadLoadingScene = true;

    engine::Signal<const std::string&, const std::string&> OnSceneChanged;
    // Progress of a load through a loading scene; the direct load reports nothing.
    engine::Signal<const std::string&, float> ProgressListeners;

    struct Loading {
        bool op = false;  // a load is under way
        float progress = 0;
        bool isDone = false;
    };
    Loading loading;
    std::string prevSceneName, nextSceneName;

    // Replaces the current scene after the current step; a request while a load is under way is ignored.
    void Load(const std::string& sceneName);

    // Books one opening of a scene: the first ever adds a "first_run" row before the scene's own row.
    static void CountOpening(DataManager& metrics, const std::string& sceneName, std::int64_t now);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnSceneLoaded(const std::string& name);
    std::uint64_t loadedToken_ = 0;
};

// The one way that the application changes scene: through the registry's loader, so that every change is
// counted and raises OnSceneChanged. A world without a loader is a fault of its set-up and throws.
void LoadScene(const std::string& sceneName);

}  // namespace tarvik
