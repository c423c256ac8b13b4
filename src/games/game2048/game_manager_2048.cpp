/*
 * Runs the 2048 scene by keeping the tiles on screen in step with a rules model. SwipeHandler adds
 * up pointer movement and calls MoveCells, which asks the model for a report of slides and merges,
 * animates the matching tiles and starts a short timer. Once the timer has run out, Update lets
 * the model finish the move, which either brings a new tile and a save or ends the game. The model
 * in game_ decides the outcome, while tiles_ maps its tile ids to scene objects, so the two have
 * to change together.
 */
#include "games/game2048/game_manager_2048.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"
#include "games/game2048/saved_game.h"
#include "games/game2048/view_2048.h"
#include "profile/player_data.h"

namespace tarvik {

using game2048::MoveDirections;

namespace {
std::string CellName(int x, int y) {
    // The digits are joined without a separator, so column 3, row 4 is "34". This is unambiguous
    // while both numbers have one digit, and it has to match the cell names given in
    // Build2048Scene.
    return std::to_string(x) + std::to_string(y);
}

int ColorIndex(int v) {
    int index = 0;
    // Counts the doublings from 2: a 2 gives 0, an 8 gives 2 and a 2048 gives 10. The cap keeps
    // the index inside the eleven colours.
    for (int p = 2; p < v && index < 10; p *= 2) ++index;
    return index;
}
}  // namespace

// --- Cell ---

float Cell::RestingScale(int side) {
    // Fits the 138-unit tile to the cells of each board. With six a side a cell is 1200 / 6 - 14 =
    // 186 units wide, and 138 * 1.35 is about 186. The default serves the board of side 3.
    switch (side) {
        case 8:
            return 1.0f;
        case 6:
            return 1.35f;
        case 4:
            return 2.05f;
        default:
            return 2.82f;
    }
}

void Cell::Awake() {
    glide_ = &Owner().GetOrAdd<Glide>();
    // The tile begins at zero size, and Start then grows it to its resting scale.
    Owner().localScale = {0, 0, 1};
    if (label) label->SetText(std::to_string(value));
    if (background)
        if (auto* image = background->Get<engine::Image>()) image->color = colors[0];
}

void Cell::Start() {
    // The scale is worked out from the type, so SetGameType has to run before Start or the tile
    // grows to the size for another board.
    initialScale = RestingScale(type);
    glide_->ScaleTo(initialScale, 0.08f);
}

void Cell::SetGameType(int side) {
    type = side;
    initialScale = RestingScale(side);
}

void Cell::SetValue(int v) {
    value = v;
    if (!label) return;
    label->SetText(std::to_string(v));
    label->color = v > 15 ? engine::Color(1, 1, 1) : kTileDarkText;
    label->SetFontSize(v >= 1024 ? kTileFontLarge : kTileFont);
    if (background && v >= 2 && v <= 2048)
        if (auto* image = background->Get<engine::Image>()) image->color = colors[ColorIndex(v)];
}

void Cell::DoubleValue() {
    SetValue(value * 2);
    // An earlier pulse that is still waiting would later start its own shrink and disturb the new
    // one.
    StopRoutine(pulse_);
    pulse_ = StartRoutine(Pulse(this));
}

engine::Routine Cell::Pulse(engine::Ref<Cell> self) {
    auto& world = engine::World::Current();
    float rest = self->initialScale;
    self->glide_->ScaleTo(rest * 1.05f, 0.15f);
    // Waits as long as the growth takes, so that the shrink begins at the peak.
    co_await engine::Seconds{0.15f};
    self->glide_->ScaleTo(rest, 0.15f);
    (void)world;
}

void Cell::MoveAnimation(engine::Vec2 target) {
    // A pulse left running would go on changing the scale during the slide. Stopping it, or the
    // first growth, can leave the tile between sizes, so the resting scale is set outright before
    // the glide starts.
    StopAllRoutines();
    glide_->Stop();
    Owner().localScale = {initialScale, initialScale, 1};
    glide_->To(target, 0.15f);
}

// --- GameManager2048 ---

GameManager2048::GameManager2048()
    : SidePuzzle(OtherGameId::Game2048, game2048::kSavedGameVariable, game2048::kHighScoreVariable) {}

void GameManager2048::Awake() {
    if (guiLayer && IsTabletLayout(*guiLayer)) UseTabletLayout();
    side::PlayingOtherGame(OtherGameId::Game2048);
    auto& profile = side::Profile();
    gameType = game2048::BoardSide(profile.game2048DiffLevel);
    // The player's place and the leader's points as the profile last had them; not refreshed in a game.
    ShowLeaderboard(profile.Position2048, profile.Leader2048);
}

void GameManager2048::UseTabletLayout() {
    useIpadLayout = true;
    MoveToPlace(menuButton, ipadMenuButton);
    MoveToPlace(undoButton, ipadUndoButton);
    // The info block changes shape: a row above the board.
    if (infoBlock && ipadInfoBlock) infoBlock->layout = ipadInfoBlock->layout;
    MoveToPlace(gameFieldBlock, ipadGameField);
    if (infoBlock) ArrangeInfoBlock2048(*infoBlock, true);
}

void GameManager2048::Start() {
    auto& profile = side::Profile();
    GetHighScore(profile.game2048DiffLevel);
    profile.otherGameStart();
    InitGameField(gameType);
    // Comes after InitGameField, which fills game_ with the restored or new game and its points.
    UpdatePlayerPoints(game_.points);
    InitHighScore();
}

void GameManager2048::InitGameField(int sideLength) {
    for (auto& [n, board] : boards)
        if (board) board->SetActive(n == sideLength);
    // The lookup asks contains first because operator[] would add an empty entry for an unknown
    // side.
    activeBoard = boards.contains(sideLength) ? boards[sideLength] : engine::Ref<engine::SceneObject>();
    if (!activeBoard) throw std::runtime_error("no board of side " + std::to_string(sideLength));
    // Checks the whole board up front, so a missing cell fails here and not later in CellPosition
    // in the middle of a move.
    for (int x = 1; x <= sideLength; ++x)
        for (int y = 1; y <= sideLength; ++y)
            if (!activeBoard->FindChild(CellName(x, y)))
                throw std::runtime_error("the board has no cell " + CellName(x, y));

    auto start =
        game2048::StartGame(sideLength, side::VariableText(SavedVariable()), side::WorldRandom(GetWorld()));
    if (!start.fault.empty())
        engine::Warn("2048: the saved game is damaged and was dropped: {}", start.fault);
    if (start.clearSave) side::SetVariableText(SavedVariable(), "");
    if (start.restored) engine::Debug("YO!");
    game_ = std::move(start.game);
    for (auto& tile : game_.tiles) AddCell(tile, !start.restored);
}

engine::Vec2 GameManager2048::CellPosition(int x, int y) const {
    auto* cell = activeBoard ? activeBoard->FindChild(CellName(x, y)) : nullptr;
    if (!cell) throw std::runtime_error("the board has no cell " + CellName(x, y));
    return cell->LocalPosition();
}

Cell* GameManager2048::TileAt(int x, int y) const {
    // Searches the model for the position, then finds the object by tile id. An empty cell, or a
    // tile without a live object, gives null.
    for (auto& tile : game_.tiles)
        if (tile.x == x && tile.y == y)
            if (auto it = tiles_.find(tile.id); it != tiles_.end() && it->second) return it->second.Get();
    return nullptr;
}

Cell& GameManager2048::AddCell(const game2048::Tile& tile, bool spawned) {
    auto& object = GetWorld().Instantiate(kTileTemplate2048, *cellLayer);
    auto& cell = *object.Get<Cell>();
    cell.id = tile.id;
    cell.x = tile.x;
    cell.y = tile.y;
    cell.SetGameType(gameType);
    // A spawned 2 keeps the look it was made with; a 4 and every restored tile take their value.
    if (!spawned || tile.value != 2) cell.SetValue(tile.value);
    object.SetLocalPosition(CellPosition(tile.x, tile.y));
    tiles_[tile.id] = &cell;
    return cell;
}

void GameManager2048::RemoveAllCells() {
    for (auto& [id, tile] : tiles_)
        if (tile) tile->Owner().Destroy();
    tiles_.clear();
}

void GameManager2048::MoveCells(MoveDirections direction) {
    if (!ListenToMove()) return;
    int pointsBefore = game_.points;
    // The model moves first and reports what happened; the rest of the method replays that report
    // on the objects. If the move did not start, the view and the timer are left alone.
    auto report = game2048::StartMove(game_, direction);
    if (!report.started) return;
    // Longer than the 0.15 second slide, so the tiles have arrived before Update finishes the
    // move.
    newTurnTimer = 0.25f;
    for (auto& slide : report.slides) {
        auto it = tiles_.find(slide.tile);
        if (it == tiles_.end() || !it->second) continue;
        it->second->x = slide.x;
        it->second->y = slide.y;
        it->second->MoveAnimation(CellPosition(slide.x, slide.y));
    }
    // Feeds the best score one merge at a time. With 100 points before the move and merges worth 8
    // and 16, it is given 108 and then 124.
    int running = pointsBefore;
    for (auto& merge : report.merges) {
        // Has to follow the slides, because MoveAnimation stops every routine of the tile and
        // would cancel the pulse started here.
        if (auto it = tiles_.find(merge.into); it != tiles_.end() && it->second) it->second->DoubleValue();
        if (auto it = tiles_.find(merge.absorbed); it != tiles_.end()) {
            if (it->second) it->second->Owner().Destroy();
            tiles_.erase(it);
        }
        running += merge.value;
        UpdateHighScore(running);
    }
    if (!report.merges.empty()) {
        side::PlayOneShot("message2");
        side::PlayOneShot("2048slide");
    } else if (report.penalised || report.moved) {
        side::PlayOneShot("2048slide");
    }
    UpdatePlayerPoints(game_.points);
}

void GameManager2048::Update() {
    if (gameEnded) return;
    // Holds back the end of the move while the slide is shown. After that, a model that is not in
    // a move has nothing to finish.
    if (newTurnTimer >= 0) {
        newTurnTimer -= GetWorld().DeltaTime();
        return;
    }
    if (!game_.moving) return;
    auto end = game2048::FinishMove(game_, side::WorldRandom(GetWorld()));
    switch (end.end) {
        case game2048::MoveEnd::Lost:
            EndGame(false);
            break;
        case game2048::MoveEnd::Won:
            EndGame(true);
            break;
        case game2048::MoveEnd::Spawned:
            if (end.spawned) AddCell(*end.spawned, true);
            // Saved only once the new tile is on the board, so a restored game never resumes
            // halfway through a move.
            SaveGame();
            break;
        default:
            break;
    }
}

void GameManager2048::EndGame(bool won) {
    if (gameEnded) return;
    EndPuzzle(won ? victory : gameOver, won, game_.points);
    RemoveAllCells();
}

void GameManager2048::Undo() {
    if (gameEnded || ExitWindowOpen() || !game2048::CanUndo(game_)) return;
    if (!game2048::Undo(game_)) return;
    // The model has already stepped back, so all tile objects are rebuilt from it instead of being
    // animated in reverse.
    RemoveAllCells();
    for (auto& tile : game_.tiles) AddCell(tile, false);
    UpdatePlayerPoints(game_.points);
    SaveGame();
}

void GameManager2048::SaveGame() {
    SidePuzzle::SaveGame(game2048::WriteSavedGame(game_));
}

// --- SwipeHandler ---

void SwipeHandler::Awake() {
    // A swipe must cover 15% of the screen height in either direction: 162 units on a screen 1080
    // high.
    maxDelta = 0.15f * GetWorld().ScreenSize().y;
    if (!gameManager2048)
        for (auto* o = &Owner(); o && !gameManager2048; o = o->Parent())
            if (auto* manager = o->GetInChildren<GameManager2048>()) gameManager2048 = manager;
}

void SwipeHandler::Update() {
    auto& input = GetWorld().Input();
    bool pressed = input.Pressed();
    // Only the change from released to pressed opens a new touch; holding the pointer down does
    // not.
    if (pressed && !wasPressed_) newTouch = true;
    wasPressed_ = pressed;
    if (pressed && gameManager2048 && gameManager2048->ListenToMove() && newTouch) {
        engine::Vec2 position = input.Pointer().position;
        // The zero position stands for "no sample yet", so the first frame of a swipe adds no
        // movement.
        if (lastPosition == engine::Vec2{0, 0}) lastPosition = position;
        xDelta += position.x - lastPosition.x;
        yDelta += position.y - lastPosition.y;
        lastPosition = position;
        std::optional<MoveDirections> direction;
        // Horizontal movement is tested first, so a swipe that reaches the threshold on both axes
        // in one frame goes left or right.
        if (std::abs(xDelta) >= maxDelta)
            direction = xDelta >= 0 ? MoveDirections::Right : MoveDirections::Left;
        else if (std::abs(yDelta) >= maxDelta)
            direction = yDelta >= 0 ? MoveDirections::Up : MoveDirections::Down;
        if (!direction) return;
        gameManager2048->MoveCells(*direction);
        xDelta = yDelta = 0;
        lastPosition = {0, 0};
        // Ends this touch's right to move. The pointer has to be released and pressed again before
        // the next swipe counts.
        newTouch = false;
        return;
    }
    // Reached when the pointer is up, the touch is spent or the board is not listening. Movement
    // made then is dropped, so it cannot add to a later swipe.
    xDelta = yDelta = 0;
    lastPosition = {0, 0};
}

}  // namespace tarvik
