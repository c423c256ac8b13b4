#pragma once
// The profile screen: each time it is shown it fills itself from the profile and the player's database
// (level, avatar, card back, the six cups, the current quest, the account block and how much of each
// collection the player owns); its buttons lead to the account window, the three pickers and the store.

#include <array>
#include <string>

#include "core/windows/window.h"
#include "engine/scene_object.h"

namespace tarvik::menus {

// The six cup counts of "cups_array": members "1" to "6"; a missing member or an unreadable text counts 0.
std::array<int, 6> ParseCups(const std::string& cupsArray);
// "<color=#FF9900>owned</color>/total".
std::string OwnedOfTotal(int owned, int total);

class ProfileMenu : public Window {
  public:
    engine::Ref<engine::SceneObject> profileLevel, profileAvatar, CoverImage, profileBlockAuth,
        profileBlockUnauth, userBG, currentLevelDescBig, currentLevelDescSmall, currentLevelProgress,
        CoverCount, GadgetCount, CompanionsCount;
    std::array<engine::Ref<engine::SceneObject>, 6> CupItem, CupName, CupCount;

    void Fill();
    void showRename();
    void showLogin();
    void showAvatar();
    void showGadget();
    void showCover();
    void showCompanion();

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void OpenChild(const std::string& path);
};

void BuildProfileWindow(engine::SceneObject& root);

}  // namespace tarvik::menus
