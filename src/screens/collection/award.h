#pragma once
// The chest's award window: the moment it starts it draws the award (a card back, a smile, a phrase, a
// gadget use, an avatar or a crystal), books it in the player's database, and then plays the opening of the
// chest that reveals it. Closing early loses nothing.

#include <functional>
#include <string>

#include "core/windows/window.h"

namespace tarvik::menus {

class AwardWnd : public Window {
  public:
    enum class AwardType { Shirt = 0, Smile = 1, Phrase = 2, Gadget = 3, Avatar = 4, Crystals = 5, None = 6 };

    AwardType awardType = AwardType::None;
    std::string crystalSprite = "items/crystal";
    // The item drawn, 0 for a crystal or nothing.
    int awardId = 0;

    // The draws: a fraction from 0 to 1, both ends included, and an integer in [min, maxExclusive). They
    // default to the world's generator; tests put their own in before the window starts.
    std::function<double()> drawFraction;
    std::function<int(int min, int maxExclusive)> drawInteger;

    void DefineAward();
    void ShowAward();
    void OnButtonGetPress();

  protected:
    void Start() override;
};

// The kind for a draw r by the chest's cumulative bounds.
AwardWnd::AwardType AwardKindFor(double r);
// The child of "Award" that shows the kind ("Shirt", …), empty for nothing.
std::string AwardChildName(AwardWnd::AwardType type);
// The item id for a table of `rows` rows: from 1 to rows − 1 (1 for a table of one row).
int AwardItemId(int rows, const std::function<int(int, int)>& drawInteger);

void BuildAwardWindow(engine::SceneObject& root);

}  // namespace tarvik::menus
