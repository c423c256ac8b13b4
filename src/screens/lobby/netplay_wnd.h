#pragma once
// The online play window: the division gauge, the cup tournament with its countdown, the player's online
// figures, and the buttons that start a 2- or 4-player search, a tournament search or the friend games.

#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class SceneObject;
class Label;
}  // namespace engine

namespace tarvik {

struct ProfileFigures {
    int division = 1, divisionGames = 0, divisionWins = 0;
    int thresholds[3] = {0, 0, 0};
    int cupCurrent = 0, cupStage = 0;
    long long cupEnd = 0;
    int netplayGames = 0, netplayWins = 0, tournamentWins = 0, level = 1;
    std::string username;
};

class NetplayWnd : public engine::Component {
  public:
    ProfileFigures figures;  // read from the profile when the window starts, when there is one
    long secondsLeft = 0;    // of the running countdown

    // 2 or 4: a public search; anything else opens the friend games' chooser.
    void SearchForPlayers(int playerNumber);
    void OnPlayButtonPress();
    void OpenRatingsWindow();
    // The award pictures of cups 1 to 3.
    std::vector<std::string> awardSprites = {"cups/1", "cups/2", "cups/3"};

  protected:
    void Start() override;

  private:
    void UpdateTimer();
    void ShowTournament();
    void ShowDivisionGauge();
    void OpenPopup(const std::string& path);
    engine::Label* countdown_ = nullptr;
};

void BuildNetplayWnd(engine::SceneObject& root);
// The lobby window "AwaitingPlayers": the frame with the timer, the seat tiles and the close button.
void BuildAwaitingPlayers(engine::SceneObject& root);

}  // namespace tarvik
