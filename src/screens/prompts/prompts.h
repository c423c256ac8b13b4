#pragma once
// The small windows of the menu: free keys (for a video, the starter bonus, the daily bonus), the next
// level, the settings and the about window.

#include <string>

#include "engine/component.h"
#include "engine/signal.h"

namespace engine {
class World;
}

namespace tarvik::menus {

enum class VideoStatus;

class FreeKeyWindow : public engine::Component {
  public:
    bool isStarter = false;
    bool isDaily = false;

    void OnButtonShowPress();
    void OnButtonGetPress();
    void getOrdinaryDailyBonus();
    void OnButtonClosePress();
    void OnAdsCallback(VideoStatus status);
    bool Granted() const { return granted_; }
    bool Listening() const { return adsToken_ != 0; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    // Grants once: every later press of this window is ignored.
    void Grant(int keys);
    void Unsubscribe();
    bool granted_ = false;
    bool videoWatched_ = false;
    engine::Signal<>::Token adsToken_ = 0;
};

class NextLevelWindow : public engine::Component {
  public:
    void UpdateTaskData();

  protected:
    void Start() override;
};

class SettingsWindow : public engine::Component {
  public:
    void onSelectSettingItem(int itemIndex);

  protected:
    void Start() override;
};

class AboutWindow : public engine::Component {
  public:
    void OnSiteButtonPress();
    void OnMailButtonPress();
    void OnPolicyButtonPress();
};

void RegisterPromptTemplates(engine::World& world);

}  // namespace tarvik::menus
