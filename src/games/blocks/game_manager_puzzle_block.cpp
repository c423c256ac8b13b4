/*
 * Runs the block puzzle from the first deal to the end of the game. Pointer events move a figure,
 * and on Update the manager looks for the board cell under the figure's centre, records it as the
 * anchor and recolours the preview. Letting go hands that anchor to blocks::Drop, which accepts or
 * refuses the move; figures, colours, points and saved text are then brought into line with game_.
 * Awake settles layout and difficulty before Start deals, because figure size, slot places and the
 * choice of saved game depend on them.
 */
#include "games/blocks/game_manager_puzzle_block.h"

#include <stdexcept>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/blocks/saved_game.h"
#include "games/blocks/view_blocks.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "profile/player_data.h"

namespace tarvik {

namespace {
// Board and figure cells are found as child objects by this name, x first, so x = 3, y = 5 gives
// "35". Names are distinct only while both numbers have one digit: (1, 11) and (11, 1) would both
// give "111".
std::string CellName(int x, int y) {
    return std::to_string(x) + std::to_string(y);
}
int Index(int x, int y) {
    return blocks::Board::Index(x, y);
}

// Takes the smallest and largest coordinates of the four world corners, so the size is never
// negative whatever order the corners come in. A turned object gets the upright box around it.
engine::Rect ScreenRect(const engine::SceneObject& o) {
    engine::Vec2 c[4];
    o.WorldCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// --- PuzzleFigureDragHandler ---

void PuzzleFigureDragHandler::SetFigureType(int id) {
    figureID = id;
    // All cells are hidden first so that nothing of an earlier type stays visible. A missing cell
    // is tolerated in this pass, but the next one throws if the figure needs it.
    for (int cx = 1; cx <= 5; ++cx)
        for (int cy = 1; cy <= 5; ++cy)
            if (auto* cell = Owner().FindChild(CellName(cx, cy)))
                if (auto* image = cell->Get<engine::Image>()) image->color.a = 0;
    for (auto& block : blocks::FigureCells(id)) {
        auto* cell = Owner().FindChild(CellName(block.x, block.y));
        if (!cell) throw std::runtime_error("the figure has no cell " + CellName(block.x, block.y));
        if (auto* image = cell->Get<engine::Image>()) image->color.a = 1;
    }
}

void PuzzleFigureDragHandler::SetGrayscale(bool on) {
    auto& grey = Owner().GetOrAdd<engine::Greyscale>();
    grey.SetEnabled(on);
}

void PuzzleFigureDragHandler::Start() {
    Owner().localScale = {slotScale, slotScale, 1};
    canBeDropped = false;
    oldPosition = Owner().LocalPosition();
    oldScale = slotScale;
}

// The whole 5 x 5 box takes the pointer, transparent cells included, so a figure can be picked up
// beside its visible blocks.
bool PuzzleFigureDragHandler::HitArea(engine::Rect& local) const {
    local = Owner().LocalRect();
    return true;
}

// Local positions are relative to the parent, so the pointer goes through the inverse of the
// parent's matrix before it is compared with or added to one.
engine::Vec2 PuzzleFigureDragHandler::PointerInParent(engine::Vec2 world) const {
    auto* parent = Owner().Parent();
    return parent ? parent->WorldMatrix().Inverse().Apply(world) : world;
}

void PuzzleFigureDragHandler::OnPointerDown(engine::PointerData& data) {
    if (dragging_) return;
    // Stored as figure minus pointer, so adding the pointer back in OnDrag gives the figure's
    // position without a jump.
    offset = Owner().LocalPosition() - PointerInParent(data.position);
    oldPosition = Owner().LocalPosition();
    oldScale = Owner().localScale.x;
}

void PuzzleFigureDragHandler::OnBeginDrag(engine::PointerData& data) {
    if (!gameManager || gameManager->gameEnded || gameManager->ExitWindowOpen()) return;
    // A glide still running from an earlier release would keep pulling the figure away from the
    // pointer.
    if (auto* glide = Owner().Get<Glide>()) glide->Stop();
    dragging_ = true;
    // With a slot scale of 0.5 and a drag scale of 1, the offset doubles: a figure held 30 units
    // right of its centre has offset -30, which becomes -60. The floor of 0.01 keeps the division
    // finite for a zero scale.
    float scale = gameManager->DragScale();
    Owner().localScale = {scale, scale, 1};
    // The point held stays under the pointer as the figure grows.
    offset *= scale / std::max(0.01f, oldScale);
    // Until Update finds a cell under the figure there is no anchor, and 0 marks that because
    // board coordinates start at 1. Letting go before then sends the figure back.
    canBeDropped = false;
    x = y = 0;
    Owner().SetAsLastSibling();
    gameManager->BeginDrag(*this);
}

void PuzzleFigureDragHandler::OnDrag(engine::PointerData& data) {
    if (!dragging_) return;
    Owner().SetLocalPosition(PointerInParent(data.position) + offset);
}

void PuzzleFigureDragHandler::OnEndDrag(engine::PointerData& data) {
    if (!dragging_) return;
    // Cleared before Release, so from there on MakeFigures no longer sees this figure as dragged.
    dragging_ = false;
    if (gameManager)
        gameManager->Release(*this, data.cancelled);
    else
        MoveFigureBackToBase();
}

void PuzzleFigureDragHandler::MoveFigureBackToBase() {
    auto& glide = Owner().GetOrAdd<Glide>();
    glide.To(oldPosition, 0.2f);
    glide.ScaleTo(oldScale, 0.2f);
}

// --- PuzzleBlockDisappearAnimator ---

void PuzzleBlockDisappearAnimator::Update() {
    // The delay is spent from the same clock as the animation. With delay 0.07 and timeToLive 0.5,
    // at 0.32 t is 0.5: half size and turned by 45 degrees. timeToLive must be above zero because
    // it divides.
    elapsed_ += GetWorld().DeltaTime();
    if (elapsed_ < delay) return;
    float t = engine::Clamp01((elapsed_ - delay) / timeToLive);
    Owner().localScale = {1 - t, 1 - t, 1};
    Owner().localRotation = rotation * t;
    if (t >= 1) Owner().Destroy();
}

// --- GameManagerPuzzleBlock ---

GameManagerPuzzleBlock::GameManagerPuzzleBlock()
    : SidePuzzle(OtherGameId::Blocks, blocks::kSavedGameVariable, blocks::kHighScoreVariable) {}

void GameManagerPuzzleBlock::Awake() {
    // Replaces the slot markers and sets ipadLayout, which SlotScale reads, so this has to come
    // before Start makes the figures.
    if (guiLayer && IsTabletLayout(*guiLayer)) UseTabletLayout();
    side::PlayingOtherGame(OtherGameId::Blocks);
    gameDifficulty = side::Profile().gameBlocksDiffLevel;
    UpdateLeaderboard();
}

void GameManagerPuzzleBlock::UseTabletLayout() {
    ipadLayout = true;
    MoveToPlace(menuButton, ipadMenuButton);
    MoveToPlace(undoButton, ipadUndoButton);
    MoveToPlace(gameFieldBlock, ipadGameField);
    MoveToPlace(cookie, ipadCookie);
    if (infoBlock && ipadInfoBlock) {
        infoBlock->layout = ipadInfoBlock->layout;
        infoBlock->localScale = {0.75f, 0.75f, 1};
    }
    slot1 = ipadSlot1;
    slot2 = ipadSlot2;
    slot3 = ipadSlot3;
}

void GameManagerPuzzleBlock::Start() {
    GetHighScore(gameDifficulty);
    side::Profile().otherGameStart();
    // A board with a missing cell stops the scene here, because later code skips absent cells
    // silently and would show an incomplete board.
    if (!activeBoard) throw std::runtime_error("the block puzzle has no board");
    for (int x = 1; x <= blocks::kSide; ++x)
        for (int y = 1; y <= blocks::kSide; ++y)
            if (!BoardCell(x, y)) throw std::runtime_error("the board has no cell " + CellName(x, y));

    auto start =
        blocks::StartGame(gameDifficulty, side::VariableText(SavedVariable()), side::WorldRandom(GetWorld()));
    if (!start.fault.empty())
        engine::Warn("block puzzle: the saved game is damaged and was dropped: {}", start.fault);
    if (start.clearSave) side::SetVariableText(SavedVariable(), "");
    if (start.restored) engine::Debug("YO!");
    // The model must be in place before MakeFigures reads its slots, and the figures must exist
    // before ApplyFits can grey them. EndGame comes last, so a restored game without a fitting
    // figure is still drawn before it ends.
    game_ = std::move(start.game);
    MakeFigures();
    UpdateGameFieldVisualState();
    UpdatePlayerPoints(game_.points);
    ApplyFits(blocks::SlotFits(game_));
    InitHighScore();
    if (start.gameOver) EndGame();
}

engine::SceneObject* GameManagerPuzzleBlock::BoardCell(int x, int y) const {
    return activeBoard ? activeBoard->FindChild(CellName(x, y)) : nullptr;
}

engine::SceneObject& GameManagerPuzzleBlock::SlotMarker(int slot) const {
    // Slots count from 1. A number other than 1 or 2 selects the third marker, and the chosen
    // reference must be set because it is dereferenced.
    const engine::Ref<engine::SceneObject>& marker = slot == 1 ? slot1 : slot == 2 ? slot2 : slot3;
    return *marker;
}

float GameManagerPuzzleBlock::DragScale() const {
    return gameFieldBlock ? gameFieldBlock->localScale.x : 1;
}

PuzzleFigureDragHandler* GameManagerPuzzleBlock::Figure(int slot) const {
    // Slot 1 is element 0. A slot outside the range makes at() throw, while an empty slot gives
    // null.
    auto& ref = figures_.at(slot - 1);
    return ref ? ref.Get() : nullptr;
}

// Brings the figure objects into line with game_.slots. A resting figure that already shows the
// right id is kept, so after a drop the untouched slots keep their objects; a slot with id 0 ends
// up without one.
void GameManagerPuzzleBlock::MakeFigures() {
    for (int slot = 1; slot <= blocks::kSlots; ++slot) {
        auto& ref = figures_[slot - 1];
        int id = game_.slots[slot - 1];
        if (ref && ref->figureID == id && !ref->Dragged()) continue;
        if (ref) ref->Owner().Destroy();
        ref = nullptr;
        if (id == 0) continue;
        auto& object = GetWorld().Instantiate(kFigureTemplate, *cellLayer);
        auto& figure = *object.Get<PuzzleFigureDragHandler>();
        figure.gameManager = this;
        figure.SetFigureType(id);
        figure.usedSlot = slot;
        figure.slotScale = SlotScale();
        object.SetLocalPosition(SlotMarker(slot).LocalPosition());
        object.localScale = {SlotScale(), SlotScale(), 1};
        ref = &figure;
    }
}

void GameManagerPuzzleBlock::ApplyFits(const std::array<bool, blocks::kSlots>& fits) {
    for (int slot = 1; slot <= blocks::kSlots; ++slot)
        if (auto* figure = Figure(slot)) figure->SetGrayscale(!fits[slot - 1]);
}

void GameManagerPuzzleBlock::BeginDrag(PuzzleFigureDragHandler& figure) {
    draggedFigure = &figure;
    lastPosition.clear();
    // Forgetting the last cell and centre makes the next Update work out the preview afresh, even
    // if the previous drag ended over the same place.
    draggedFigureLastPosition = {0, 0};
}

void GameManagerPuzzleBlock::Update() {
    CheckDraggedFigurePosition();
}

void GameManagerPuzzleBlock::CheckDraggedFigurePosition() {
    if (!draggedFigure) {
        draggedFigureLastPosition = {0, 0};
        return;
    }
    engine::Rect figureRect = ScreenRect(draggedFigure->Owner());
    engine::Vec2 centre = figureRect.Center();
    // An unmoved figure cannot change its anchor, so the search over the board, which computes a
    // box for each cell it tests, is skipped.
    if (centre == draggedFigureLastPosition) return;
    draggedFigureLastPosition = centre;
    for (int x = 1; x <= blocks::kSide; ++x)
        for (int y = 1; y <= blocks::kSide; ++y) {
            auto* cell = BoardCell(x, y);
            if (!cell || !ScreenRect(*cell).Contains(centre)) continue;
            std::string name = CellName(x, y);
            // Still over the same cell: the preview and canBeDropped already hold for this anchor.
            if (name == lastPosition) return;
            lastPosition = name;
            draggedFigure->x = x;
            draggedFigure->y = y;
            ShowActiveCells(x, y);
            return;
        }
    // Off the board: the preview goes, and a release now sends the figure back to its slot.
    lastPosition.clear();
    draggedFigure->canBeDropped = false;
    draggedFigure->x = draggedFigure->y = 0;
    ClearPreview();
    UpdateGameFieldVisualState();
}

void GameManagerPuzzleBlock::ClearPreview() {
    preview_.fill(false);
    linePreview_.fill(false);
}

void GameManagerPuzzleBlock::ShowActiveCells(int ax, int ay) {
    ClearPreview();
    if (ax == 0 || ay == 0 || !draggedFigure) return UpdateGameFieldVisualState();
    int id = draggedFigure->figureID;
    for (auto& block : blocks::FigureCells(id)) {
        // The figure's middle cell (3, 3) lies on the anchor. With anchor (5, 5), block (1, 3)
        // lands on (3, 5). Blocks beyond the edge are left out of the preview, since they have no
        // element in the array.
        int bx = ax + block.x - 3, by = ay + block.y - 3;
        if (bx >= 1 && bx <= blocks::kSide && by >= 1 && by <= blocks::kSide) preview_[Index(bx, by)] = true;
    }
    // The completed lines are worked out only for a legal place, while the figure's own preview
    // also shows where it cannot be dropped.
    draggedFigure->canBeDropped = blocks::CanFigureBePlaced(game_.board, ax, ay, id);
    if (draggedFigure->canBeDropped)
        for (auto& cell : blocks::LinesCompletedBy(game_.board, ax, ay, id).cells)
            linePreview_[Index(cell.x, cell.y)] = true;
    UpdateGameFieldVisualState();
}

void GameManagerPuzzleBlock::UpdateGameFieldVisualState() {
    for (int x = 1; x <= blocks::kSide; ++x)
        for (int y = 1; y <= blocks::kSide; ++y) {
            auto* cell = BoardCell(x, y);
            auto* image = cell ? cell->Get<engine::Image>() : nullptr;
            if (!image) continue;
            int i = Index(x, y);
            // The first match wins: a cell in a line about to clear, then the preview, then an
            // occupied cell, then the empty colour. A filled cell in a completed line therefore
            // shows the line colour.
            image->color = linePreview_[i]        ? disapperarLineSprite
                           : preview_[i]          ? activeCellSprite
                           : game_.board.At(x, y) ? figureOnBoardSprite
                                                  : defaultSkin;
        }
}

void GameManagerPuzzleBlock::Release(PuzzleFigureDragHandler& figure, bool cancelled) {
    // Read before the drag state is reset below. A cancelled drag goes back to its slot even when
    // the figure hovers over a legal place.
    bool drop = !cancelled && figure.canBeDropped && !gameEnded && figure.x != 0;
    draggedFigure = nullptr;
    ClearPreview();
    lastPosition.clear();
    if (!drop) {
        UpdateGameFieldVisualState();
        figure.canBeDropped = false;
        figure.MoveFigureBackToBase();
        return;
    }
    // Taken before Drop, which works on game_ itself.
    int pointsBefore = game_.points;
    auto report = blocks::Drop(game_, figure.usedSlot, figure.x, figure.y, side::WorldRandom(GetWorld()));
    if (!report.accepted) {
        UpdateGameFieldVisualState();
        figure.MoveFigureBackToBase();
        return;
    }
    side::PlayOneShot("2048slide");
    figure.Owner().Destroy();
    // The entry is emptied so that MakeFigures builds a new object even if the slot is dealt the
    // same id again.
    figures_[figure.usedSlot - 1] = nullptr;
    MakeFigures();
    if (!report.cleared.empty()) {
        side::PlayOneShot("message1");
        int k = 0;
        for (auto& cell : report.cleared) {
            auto* at = BoardCell(cell.x, cell.y);
            if (!at) continue;
            ++k;
            auto& effect = at->AddChild("Disappear");
            effect.Fill();
            effect.Add<engine::Image>("", figureOnBoardSprite);
            // Cells vanish one after another: the first waits 0.07, the ninth 0.63. The effect
            // lies over its board cell, which UpdateGameFieldVisualState below already paints in
            // its new state.
            effect.Add<PuzzleBlockDisappearAnimator>().delay = k * 0.07f;
        }
    }
    if (report.gained != 0) UpdateHighScore(pointsBefore + report.gained);
    UpdatePlayerPoints(game_.points);
    if (report.comboMul > 1 && comboNotification)
        comboNotification->Show(std::to_string(report.comboMul) + "x " + side::Text("combo"));
    UpdateGameFieldVisualState();
    ApplyFits(report.fits);
    // A finished game leaves here, before SaveGame, so only a game that goes on is written by this
    // method.
    if (report.gameOver) return EndGame();
    if (report.refreshLeaderboard) UpdateLeaderboard();
    SaveGame();
}

void GameManagerPuzzleBlock::Undo() {
    // Refused during a drag, because the rebuild below destroys all the figures, including the one
    // under the pointer.
    if (gameEnded || draggedFigure || ExitWindowOpen() || !blocks::CanUndo(game_)) return;
    auto report = blocks::Undo(game_, side::WorldRandom(GetWorld()));
    if (!report.done) return;
    for (auto& ref : figures_)
        if (ref) ref->Owner().Destroy();
    // With every entry empty, MakeFigures rebuilds all slots at their markers instead of keeping
    // those whose id happens to match.
    figures_ = {};
    MakeFigures();
    UpdatePlayerPoints(game_.points);
    UpdateGameFieldVisualState();
    ApplyFits(report.fits);
    if (report.gameOver) return EndGame();
    if (report.refreshLeaderboard) UpdateLeaderboard();
    SaveGame();
}

void GameManagerPuzzleBlock::EndGame() {
    if (gameEnded) return;
    EndPuzzle(gameOver, false, game_.points);
}

void GameManagerPuzzleBlock::SaveGame() {
    SidePuzzle::SaveGame(blocks::WriteSavedGame(game_));
}

void GameManagerPuzzleBlock::UpdateLeaderboard() {
    // The player's place and the leader's points at this difficulty, as the server last delivered them.
    auto& p = side::Profile();
    // Any difficulty other than 1, 2 or 3 falls through to the fourth set of values, here and for
    // the leader.
    int position = gameDifficulty == 1   ? p.PositionBlocks_1
                   : gameDifficulty == 2 ? p.PositionBlocks_2
                   : gameDifficulty == 3 ? p.PositionBlocks_3
                                         : p.PositionBlocks_4;
    int leader = gameDifficulty == 1   ? p.LeaderBlocks_1
                 : gameDifficulty == 2 ? p.LeaderBlocks_2
                 : gameDifficulty == 3 ? p.LeaderBlocks_3
                                       : p.LeaderBlocks_4;
    ShowLeaderboard(position, leader);
}

}  // namespace tarvik
