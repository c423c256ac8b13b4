#pragma once
// The developer's test scene "DRAFT": buttons that print device facts, open the application's windows one
// by one outside their normal flows, raise a level-up and jump to any scene. No normal flow loads it; start
// it with `tarvik --scene DRAFT`.

#include <string>

#include "core/base/vexa_behavior.h"

namespace tarvik {

class DRAFT : public VexaBehavior {
  public:
    void Test(const std::string& mess);
    void ShowRateWindow();
    void ShowNetplayWindow();
    void ShowAwardWindow();
    void ShowRatingsWindow();
    void ShowAboutWindow();
    void ShowLevelInDevWindow();
    void ShowFreeKeyWindow();
    void ShowNextLevelWindow();
    void ShowSettingsWindow();
    void EventPlayerLevel(int level);
    // Loads the scene directly, without the scene loader: no opening is counted.
    void GoToScene(const std::string& sceneName);

  protected:
    void Start() override;

  private:
    void Open(const std::string& path);
};

inline constexpr const char* kDeveloperScene = "DRAFT";
void BuildDeveloperScene(engine::SceneObject& root);

}  // namespace tarvik
