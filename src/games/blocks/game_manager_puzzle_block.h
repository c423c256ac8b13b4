#pragma once
// The block puzzle scene's controller and its parts: `GameManagerPuzzleBlock` applies the board rules to the
// dragged figures, draws the board with its preview, clears and scores, keeps the saved game, the undo and
// the best scores, and ends the game; `PuzzleFigureDragHandler` is a figure in a slot or under the pointer;
// `PuzzleBlockDisappearAnimator` is the shrinking, turning picture of a cleared cell.

#include <array>
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/object.h"
#include "games/blocks/board.h"
#include "games/common/best_scores.h"
#include "games/common/side_puzzle.h"

namespace engine {
class Label;
class SceneObject;
}  // namespace engine

namespace tarvik {

class GameManagerPuzzleBlock;

class PuzzleFigureDragHandler : public engine::Component {
  public:
    PuzzleFigureDragHandler() {
        pointerEvents = engine::kPointerDown | engine::kBeginDrag | engine::kDrag | engine::kEndDrag;
    }
    engine::Ref<GameManagerPuzzleBlock> gameManager;
    int figureID = 0;
    int usedSlot = 1;
    int x = 0, y = 0;  // the anchor of the last preview
    bool canBeDropped = false;
    engine::Vec2 offset{0, 0};
    engine::Vec2 oldPosition{0, 0};
    float oldScale = 0.5f;
    float slotScale = 0.5f;

    void SetFigureType(int id);
    void SetGrayscale(bool on);
    void MoveFigureBackToBase();
    bool Dragged() const { return dragging_; }

    bool HitArea(engine::Rect& local) const override;
    void OnPointerDown(engine::PointerData& data) override;
    void OnBeginDrag(engine::PointerData& data) override;
    void OnDrag(engine::PointerData& data) override;
    void OnEndDrag(engine::PointerData& data) override;

  protected:
    void Start() override;

  private:
    engine::Vec2 PointerInParent(engine::Vec2 world) const;
    bool dragging_ = false;
};

class PuzzleBlockDisappearAnimator : public engine::Component {
  public:
    float delay = 0;
    float timeToLive = 0.5f;
    float rotation = 90;

  protected:
    void Update() override;

  private:
    float elapsed_ = 0;
};

class GameManagerPuzzleBlock : public SidePuzzle {
  public:
    GameManagerPuzzleBlock();
    // Scene references (the shared ones are in SidePuzzle).
    engine::Ref<engine::SceneObject> activeBoard, cellLayer, slot1, slot2, slot3, cookie, ipadCookie,
        ipadSlot1, ipadSlot2, ipadSlot3;
    engine::Ref<IngameNotification> comboNotification;
    engine::Color defaultSkin, activeCellSprite, figureOnBoardSprite, disapperarLineSprite;

    int gameDifficulty = 4;
    bool ipadLayout = false;
    engine::Ref<PuzzleFigureDragHandler> draggedFigure;
    std::string lastPosition;
    const blocks::Game& Model() const { return game_; }
    PuzzleFigureDragHandler* Figure(int slot) const;
    engine::SceneObject* BoardCell(int x, int y) const;
    float SlotScale() const { return ipadLayout ? 0.3f : 0.5f; }
    // A dragged figure's cells match the board's.
    float DragScale() const;

    // From the dragged figure.
    void BeginDrag(PuzzleFigureDragHandler& figure);
    void Release(PuzzleFigureDragHandler& figure, bool cancelled);
    void Undo() override;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void UseTabletLayout();
    void CheckDraggedFigurePosition();
    void ShowActiveCells(int x, int y);
    void ClearPreview();
    void UpdateGameFieldVisualState();
    void MakeFigures();
    void ApplyFits(const std::array<bool, blocks::kSlots>& fits);
    void UpdateLeaderboard();
    void SaveGame();
    void EndGame();
    engine::SceneObject& SlotMarker(int slot) const;

    blocks::Game game_;
    std::array<engine::Ref<PuzzleFigureDragHandler>, blocks::kSlots> figures_;
    std::array<bool, blocks::kSide * blocks::kSide> preview_{}, linePreview_{};
    engine::Vec2 draggedFigureLastPosition{0, 0};
};

}  // namespace tarvik
