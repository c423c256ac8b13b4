// The result window of a finished card game and of a won solitaire: shows who won and lost (or the
// moves, the time and the records), has the profile book the result, awards keys, and offers to go on,
// to start again or to leave for the menu. The table hands it a callback for going on with the series.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "games/common/result_book.h"

namespace engine {
class Image;
class Label;
class SceneObject;
}  // namespace engine

namespace tarvik {

// "<name> <color=#FFC000>[level]</color>" with the name shown literally; no level part for level 0.
std::string NameWithLevel(const std::string& name, int level, const char* levelColour = "#FFC000");
// Minutes and seconds without leading zeros: 125 s is "2:5".
std::string ShortTime(int seconds);
// "dd.MM.yyyy" of a Unix time, in UTC.
std::string ShortDate(std::int64_t unixSeconds);

// The keys a card game earns, and the badge that shows them ("" when the reward is shown dim).
struct KeyAward {
    int keys = 0;
    std::string badge;
};
// `won`: the person won; `lost`: the person lost; neither is a draw for the person.
KeyAward KeysForCardGame(bool won, bool lost, bool network, int difficulty, int players, bool doubleKeys);

class RecordItem : public engine::Component {
  public:
    engine::Label* Number = nullptr;
    engine::Label* Name = nullptr;
    engine::Label* Date = nullptr;
    engine::Label* Moves = nullptr;
    engine::Label* Time = nullptr;
    engine::Image* back = nullptr;
    void Init(const std::string& nameVal, int levelVal, int positionVal, std::int64_t dateVal, int movesVal,
              int timeVal, bool isSelected);
};

class GameOverWindow : public engine::Component {
  public:
    engine::Label* winnerName = nullptr;
    engine::Image* winnerAvatar = nullptr;
    engine::Label* loserName = nullptr;
    engine::Image* loserAvatar = nullptr;
    engine::SceneObject* loserBlock = nullptr;
    engine::Label* KeysCount = nullptr;
    engine::SceneObject* KeysActive = nullptr;
    engine::SceneObject* KeysInactive = nullptr;
    engine::SceneObject* buttonMenu = nullptr;
    engine::SceneObject* buttonContinue = nullptr;
    engine::Label* SolitaireStatValue1 = nullptr;
    engine::Label* SolitaireStatValue2 = nullptr;
    engine::SceneObject* SolitaireBestImage1 = nullptr;
    engine::SceneObject* SolitaireBestImage2 = nullptr;
    engine::SceneObject* recordsContent = nullptr;
    engine::Label* title = nullptr;

    // Goes on with the series (the table's next game); set by the table before the window opens.
    std::function<void()> onContinue;

    void InitBlock(const ResultSide& winnerData, const ResultSide& loserData);
    void InitSolitaire(int movesNumber, int secondSpent);
    // The server's best results (the "solitaireStat" reply's data); replaces the local list when it has
    // "best_results". Returns whether it did.
    bool StatsListener(const std::string& data, std::int64_t ownId);

    void ContinueGame();
    void RestartGame();
    void gotoScene(const std::string& sceneName);

    // Rows shown in the records list, for tests.
    int RecordRows() const;

  private:
    void ShowKeys(const KeyAward& award);
    void CentreMenu();
    void AddRecord(const std::string& name, int level, int position, std::int64_t date, int moves, int time,
                   bool selected);
    bool booked_ = false;
    bool leaving_ = false;
};

// The templates: "GameOverWindow" for card games, "GameOverSolitaire" for solitaires.
void BuildGameOverWindow(engine::SceneObject& root);
void BuildGameOverSolitaire(engine::SceneObject& root);
void BuildRecordRow(engine::SceneObject& row);

}  // namespace tarvik
