// The table's quest tracker: it loads the current quest when a game starts, watches the person's hand
// at the start of each bout, counts takes, and reports what it saw to the quest ladder at the end.
#pragma once

#include "engine/component.h"
#include "games/tarvik/table_host.h"

namespace tarvik {

class GameManager;

class Achievements : public engine::Component {
  public:
    GameManager* gameManager = nullptr;
    Quest quest{0, 4};
    int playerGrabs = 0;
    int opponentGrabsBecauseOfPlayer = 0;
    bool playerNoTrumps = true;
    bool gotRequiredCards = false;

    void SetCurrentAchievement();
    void CheckAchievement();
    void CheckAchievementOnline();
    void PlayerGrabs() { ++playerGrabs; }
    void OpponentGrabsBecauseOfPlayer() { ++opponentGrabsBecauseOfPlayer; }
    void AfterGameResultsAndAnalyze(int loser, int winner);
    void AfterGameResultsAndAnalyzeOnline(int loser, int winner);

  private:
    bool Applies() const;
    void CheckHand();
    void Report(int loser, int winner, bool online);
};

}  // namespace tarvik
