#pragma once
// The 2048 scene's controller and its parts: `GameManager2048` applies the board rules to the swipes,
// animates the tiles, keeps the saved game, the undo and the best scores, and ends the game; `Cell` is a
// tile; `SwipeHandler` turns a held pointer's movement into a move.

#include <array>
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/object.h"
#include "games/common/best_scores.h"
#include "games/common/side_puzzle.h"
#include "games/game2048/board.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace tarvik {

class Glide;

// A tile on the 2048 board.
class Cell : public engine::Component {
  public:
    int type = 3;
    int x = 1;
    int y = 1;
    int value = 2;
    int id = 0;  // the board rules' tile id
    engine::Ref<engine::Label> label;
    engine::Ref<engine::SceneObject> background;
    std::array<engine::Color, 11> colors{};  // c2 .. c2048
    float initialScale = 1;

    // The board side, and with it the tile's resting scale.
    void SetGameType(int side);
    void SetValue(int v);
    void DoubleValue();
    void MoveAnimation(engine::Vec2 target);

  protected:
    void Awake() override;
    void Start() override;

  private:
    static float RestingScale(int side);
    static engine::Routine Pulse(engine::Ref<Cell> self);
    Glide* glide_ = nullptr;
    RoutineHandle pulse_;
};

class GameManager2048 : public SidePuzzle {
  public:
    GameManager2048();
    // Scene references (the shared ones are in SidePuzzle).
    std::map<int, engine::Ref<engine::SceneObject>> boards;  // by side: board3x3 .. board8x8
    engine::Ref<engine::SceneObject> cellLayer, victory;

    // State.
    int gameType = 4;
    engine::Ref<engine::SceneObject> activeBoard;
    float newTurnTimer = 0;
    bool useIpadLayout = false;
    const game2048::Game& Model() const { return game_; }

    void MoveCells(game2048::MoveDirections direction);
    // The undo button: only while the game waits for a swipe.
    void Undo() override;
    // Swipes are taken while the game waits for one and no exit window covers the board.
    bool ListenToMove() const { return !gameEnded && !ExitWindowOpen() && game2048::AcceptsInput(game_); }
    engine::Vec2 CellPosition(int x, int y) const;
    Cell* TileAt(int x, int y) const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void UseTabletLayout();
    void InitGameField(int side);
    Cell& AddCell(const game2048::Tile& tile, bool spawned);
    void RemoveAllCells();
    void SaveGame();
    void EndGame(bool won);

    game2048::Game game_;
    std::map<int, engine::Ref<Cell>> tiles_;  // by tile id
};

// Turns the held pointer's movement into one move per touch.
class SwipeHandler : public engine::Component {
  public:
    engine::Ref<GameManager2048> gameManager2048;
    engine::Vec2 lastPosition{0, 0};
    float xDelta = 0, yDelta = 0;
    bool newTouch = false;
    float maxDelta = 350;

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool wasPressed_ = false;
};

}  // namespace tarvik
