#pragma once
// Friend games: private tables for 2 or 4 players, optionally closed by a three-digit PIN. The creator's
// window starts a private search; the list window reads the open friend games from the server and joins
// one, asking for the PIN when it is closed. Both roads end in the lobby window.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace tarvik {

class OnlineContext;

// A wheel's digit is its selected item's name without the first five characters ("digit7" → 7).
int WheelDigit(const std::string& itemName);
// 100 × hundreds + 10 × tens + units.
int PinFromWheels(const std::array<std::string, 3>& itemNames);

// One row of the list.
struct GameListItem {
    int lobbyId = 0;
    int pinCode = 0;  // 0: an open game
    int joined = 0;
    int playersNumber = 2;
    int avatar = 0;
    std::string ownerName;
    std::string CountText() const { return std::to_string(joined) + "/" + std::to_string(playersNumber); }
};

class FriendGamesController : public engine::Component {
  public:
    static constexpr int kMaxRows = 21;
    std::vector<GameListItem> rows;
    std::function<void()> onListChanged;  // the view lays its rows out again

    void LoadList();
    void ListListener(const std::string& data);
    // The row's join button. An open game joins at once; a closed one needs `CheckPin`.
    bool JoinGameButton(const GameListItem& row);
    // The PIN window: true when the typed PIN matches; the join starts 1 s later.
    bool CheckPin(const GameListItem& row, int typedPin);
    // Where the lobby window opens; the controller's own object when empty.
    engine::SceneObject* popupLayer = nullptr;

  protected:
    void Start() override;

  private:
    void StartJoin(const GameListItem& row, int pin);
    OnlineContext* context_ = nullptr;
};

class FriendGameCreate : public engine::Component {
  public:
    // The window's parts, set by its template. The blocker lies over the PIN wheels and takes their
    // touches while the game is open; the PIN block holds the wheels and is dimmed meanwhile.
    engine::SceneObject* clickBlocker = nullptr;
    engine::SceneObject* privateBlock = nullptr;
    engine::SceneObject* checkImage = nullptr;
    engine::SceneObject* button2 = nullptr;
    engine::SceneObject* button4 = nullptr;
    engine::SceneObject* button2check = nullptr;
    engine::SceneObject* button4check = nullptr;
    int isPrivate = 0;
    int pinCode = 0;
    int playersCount = 2;
    engine::SceneObject* popupLayer = nullptr;

    // 2 marks the 2-player button and dims the 4-player one; any other count the other way round.
    void selectNumber(int plNum);
    void togglePrivate();
    // Reads the PIN from the wheels (an open game gets 0) and opens the lobby for 2 or 4 players.
    void StartGame(const std::array<std::string, 3>& wheelItems);

  protected:
    void Start() override;

  private:
    void ShowPrivacy();
};

}  // namespace tarvik
