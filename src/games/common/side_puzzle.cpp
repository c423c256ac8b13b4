/*
 * Runs what the puzzle controllers have in common, from the score labels to saving, leaving and
 * ending a game. Records are loaded by `GetHighScore` before `InitHighScore` shows them and
 * `UpdateHighScore` compares new points with them. `EndPuzzle` closes the game for saving and then
 * returns to the menu.
 */
#include "games/common/side_puzzle.h"

#include <utility>

#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "profile/player_data.h"

namespace tarvik {

SidePuzzle::SidePuzzle(OtherGameId game, std::string savedVariable, std::string highScoreVariable)
    : game_(game),
      savedVariable_(std::move(savedVariable)),
      highScoreVariable_(std::move(highScoreVariable)) {}

void SidePuzzle::GotoMenu() {
    // A second tap while the window is open must not stack another one.
    if (exitWindow_) return;
    auto* window = side::OpenExitWindow(GetWorld(), "ConfirmExitGameWithSave", "GUI Layer");
    if (!window) return side::ReturnToOtherGames();
    exitWindow_ = window;
}

void SidePuzzle::GetHighScore(int difficulty) {
    records = {};
    records.bests = ReadHighScores(side::FinishedPuzzles(game_, difficulty), side::UnixNow());
}

void SidePuzzle::InitHighScore() {
    ShowHighScore(tarvik::InitHighScore(records));
}

void SidePuzzle::UpdateHighScore(int points) {
    auto update = tarvik::UpdateHighScore(records, points);
    // Points that beat no record leave the stored variable, the label and the notice alone.
    if (!update.beaten) return;
    side::SetVariableNumber(highScoreVariable_, points);
    if (update.view) ShowHighScore(*update.view);
    if (!update.notice.empty() && inGameNotification) inGameNotification->ShowRecord(update.notice);
}

void SidePuzzle::ShowHighScore(const HighScoreView& view) {
    if (!view.titleKey.empty() && highScoreTitle) highScoreTitle->SetText(side::Text(view.titleKey));
    if (highScore) highScore->SetText(std::to_string(view.value));
}

void SidePuzzle::UpdatePlayerPoints(int points) {
    if (playerPoints) playerPoints->SetText(std::to_string(points));
}

void SidePuzzle::ShowLeaderboard(int position, int leader) {
    if (playerPositionInLeaderboard) playerPositionInLeaderboard->SetText(std::to_string(position));
    if (leaderPoints) leaderPoints->SetText(std::to_string(leader));
}

void SidePuzzle::SaveGame(const std::string& text) {
    // `EndPuzzle` empties the saved text, and a late save would bring the finished game back.
    if (gameEnded) return;
    side::SetVariableText(savedVariable_, text);
}

void SidePuzzle::EndPuzzle(const engine::Ref<engine::SceneObject>& panel, bool won, int points) {
    gameEnded = true;
    if (panel) panel->SetActive(true);
    side::Profile().otherGameOver(won, points, 0);
    if (won) side::PlayOneShot("aplo");
    side::SetVariableText(savedVariable_, "");
    Invoke("ReturnToMenu", 2, [] { side::ReturnToOtherGames(); });
}

void SidePuzzle::MoveToPlace(engine::Ref<engine::SceneObject>& object,
                             const engine::Ref<engine::SceneObject>& place) {
    if (!object || !place) return;
    engine::Vec2 size = object->Size();
    float scale = size.x > 0 ? place->Size().x / size.x : 1;
    // The object keeps its own size and is fitted by scale alone: 500 wide in a place 250 wide
    // gives 0.5. Taking the place's size as well would shrink it twice. A width of 0 keeps scale
    // 1.
    auto sizeDelta = object->layout.sizeDelta;
    object->layout = place->layout;
    object->layout.sizeDelta = sizeDelta;
    object->localScale = {scale, scale, 1};
}

}  // namespace tarvik
