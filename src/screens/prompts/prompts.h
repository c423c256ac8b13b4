#pragma once
// The small windows of the menu: free keys (for a video, the starter bonus, the daily bonus), the next
// level, the settings and the about window.

#include <string>

#include "core/ads/ads_agent.h"
#include "core/windows/window.h"
#include "engine/signal.h"

namespace engine {
class World;
}

namespace tarvik::menus {

class FreeKeyWindow : public Window {
  public:
    // The starter bonus: keys given as the window opens, and the video's further keys.
    static constexpr int kStarterKeys = 10;
    static constexpr int kStarterVideoKeys = 20;

    bool isStarter = false;
    bool isDaily = false;

    void OnButtonShowPress();
    void OnButtonGetPress();
    void getOrdinaryDailyBonus();
    void OnButtonClosePress();
    void OnAdsCallback(AdsStatus status);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    // Grants once: every later press of this window is ignored.
    void Grant(int keys);
    void Unsubscribe();
    bool granted_ = false;
    bool videoWatched_ = false;
    engine::Signal<AdsStatus>::Token adsToken_ = 0;
};

class NextLevelWindow : public Window {
  public:
    void UpdateTaskData();

  protected:
    void Start() override;
};

class SettingsWindow : public Window {
  public:
    void onSelectSettingItem(int itemIndex);

  protected:
    void Start() override;
};

class AboutWindow : public Window {
  public:
    void OnSiteButtonPress();
    void OnMailButtonPress();
    void OnPolicyButtonPress();
};

void RegisterPromptTemplates(engine::World& world);

}  // namespace tarvik::menus
