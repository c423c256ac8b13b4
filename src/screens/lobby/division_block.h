#pragma once
// The small division icon of the lobby's seat tiles and the leaderboards' rows. Given no division before
// it starts, it shows the player's own.

#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class Image;
}

namespace tarvik {

class DivisionBlockController : public engine::Component {
  public:
    // Pictures by division number (entry 0 unused).
    std::vector<std::string> divisionIcons = {"divisions/1", "divisions/1", "divisions/2", "divisions/3",
                                              "divisions/4", "divisions/5", "divisions/6"};
    engine::Image* divisionIcon = nullptr;
    bool isSetted = false;

    void setDivision(int division);
    // The division shown (0: none yet).
    int Shown() const { return shown_; }

  protected:
    void Start() override;

  private:
    void Show(int division);
    int shown_ = 0;
};

}  // namespace tarvik
