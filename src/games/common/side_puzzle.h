#pragma once
// `SidePuzzle` is what the 2048 and block-puzzle controllers share: the points, best-score and
// leaderboard labels, the record ladder with its notice, the end of a game with its panel, the saved game's
// variable, the exit window and the moves of the tablet layout. Each game's controller derives from it and
// keeps its own board.

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "games/common/best_scores.h"
#include "games/common/side_services.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace tarvik {

class SidePuzzle : public engine::Component {
  public:
    // Scene references.
    engine::Ref<engine::SceneObject> gameOver, menuButton, undoButton, infoBlock, gameFieldBlock,
        ipadMenuButton, ipadUndoButton, ipadGameField, ipadInfoBlock, guiLayer;
    engine::Ref<engine::Label> playerPoints, playerPositionInLeaderboard, leaderPoints, highScoreTitle,
        highScore;
    engine::Ref<IngameNotification> inGameNotification;

    bool gameEnded = false;
    RecordLadder records;

    // The undo button.
    virtual void Undo() = 0;
    // The menu button: the exit window that keeps the saved game, or straight back to the other games.
    void GotoMenu();
    bool ExitWindowOpen() const { return static_cast<bool>(exitWindow_); }

  protected:
    SidePuzzle(OtherGameId game, std::string savedVariable, std::string highScoreVariable);

    // The best points of this game at this difficulty in the last day, week and ever.
    void GetHighScore(int difficulty);
    void InitHighScore();
    // After a gain of points: the high-score variable, the shown best and the notice.
    void UpdateHighScore(int points);
    void UpdatePlayerPoints(int points);
    void ShowLeaderboard(int position, int leader);
    void SaveGame(const std::string& text);
    const std::string& SavedVariable() const { return savedVariable_; }
    // The end of a game: the panel shows, the game is booked, the saved game is cleared, and the main menu
    // with the other-games tab comes 2 s later.
    void EndPuzzle(const engine::Ref<engine::SceneObject>& panel, bool won, int points);
    // The object takes the placeholder's place, scaled to its width.
    static void MoveToPlace(engine::Ref<engine::SceneObject>& object,
                            const engine::Ref<engine::SceneObject>& place);

  private:
    void ShowHighScore(const HighScoreView& view);

    OtherGameId game_;
    std::string savedVariable_, highScoreVariable_;
    engine::Ref<engine::SceneObject> exitWindow_;
};

}  // namespace tarvik
