#pragma once
// The lobby window's controller: asks the server for a table, reads its seats, joins the table's lobby
// channel so that each newcomer makes the others read the seats again, and loads the online table five
// seconds after every seat is taken. A public search alone for a minute gives up and plays bots.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace tarvik {

class Online;
class OnlineContext;
class FriendGamesController;

class WaitingForPlayers : public engine::Component {
  public:
    engine::Ref<Online> online;
    // The friend-game list that opened this window, if any: it reloads when the search finds no table.
    engine::Ref<FriendGamesController> fgController;
    float timeLeft = 0;
    int timeLeftRegistered = 0;
    float cupType = 0;
    int try_number = 0;
    bool needClose = true;
    int lobbyNumber = 0;
    int playerIndex = 0;

    // Global seats shown so far (tile order) and their player ids; -1 is a bot.
    struct Seat {
        int player_number = 0;
        long long player_id = 0;
        std::string name;
        std::string avatar;  // a picture under "avatars/", empty for none
        int division = 0;
        int level = 0;
        float delay = 0;  // seconds before its tile turns: a joining player's seat waits its turn, a bot none
    };
    std::vector<Seat> seats;
    bool moveScheduled = false;
    std::string timerText = "0:00";

    void GameDataListener(const std::string& data);
    void MainThreadListener(const std::string& action, const std::string& message);

  protected:
    void Start() override;
    void Update() override;

  private:
    void DoSearch();
    void LobbyGotNumber();
    void RequestGameData();
    void AbortSearch(int destroy);
    void LeaveChannel();
    void GoToGame();
    void GoToFakeGame();
    void FakeConnect();
    void FillPlayerSlot(Seat seat);
    void RefreshView();

    OnlineContext* context_ = nullptr;
    std::vector<int> turned_;  // seats whose tile has turned to show its player
};

}  // namespace tarvik
