/*
 * Builds the scene pieces around a puzzle's board and connects them to its controller.
 * `PuzzleInfo` and `PuzzleButtons` store what they create in the `SidePuzzle` themselves, while
 * the placeholders, end panels and notices are only returned, so the scene's builder has to hand
 * those over.
 */
#include "games/common/side_puzzle_view.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/common/best_scores.h"
#include "games/common/side_puzzle.h"
#include "games/common/side_services.h"
#include "games/common/side_view.h"

namespace tarvik {

engine::Label& InfoGroup(engine::SceneObject& info, const std::string& name, const std::string& caption,
                         const std::string& valueName, engine::Vec2 size, float valueFont,
                         engine::Label** title) {
    auto& group = info.AddChild(name);
    group.SetSize(size);
    // Both labels are 20 narrower than the group, so a group 300 wide gets labels of 280. `title`
    // is written only when the caller asks for the caption.
    auto& t = SideText(group, "Title", caption, {size.x - 20, 70}, {0, 50}, 44, true);
    if (title) *title = &t;
    auto& value = SideText(group, valueName, "0", {size.x - 20, 110}, {0, -40}, valueFont);
    value.SetFace(engine::FontFace::Bold);
    return value;
}

void PuzzleInfo(engine::SceneObject& info, SidePuzzle& puzzle, engine::Vec2 groupSize, float valueFont) {
    puzzle.playerPoints =
        &InfoGroup(info, "Points", side::Text("points"), "PlayerPoints", groupSize, valueFont);
    // Only this group's caption is kept, because `ShowHighScore` rewrites it when the record on
    // show changes its title.
    engine::Label* bestTitle = nullptr;
    puzzle.highScore =
        &InfoGroup(info, "Best", side::Text("high_score"), "HighScore", groupSize, valueFont, &bestTitle);
    puzzle.highScoreTitle = bestTitle;
    puzzle.playerPositionInLeaderboard = &InfoGroup(info, "Place", side::Text("leaderboard_position"),
                                                    "PlayerPositionInLeaderboard", groupSize, valueFont);
    puzzle.leaderPoints =
        &InfoGroup(info, "Leader", side::Text("leader_points"), "LeaderPoints", groupSize, valueFont);
}

void PuzzleButtons(engine::SceneObject& canvas, SidePuzzle& puzzle, engine::Vec2 undoPosition) {
    auto& menu = SideButton(canvas, "MenuButton", "", {150, 150}, {0, 0}, "back");
    // The position given at creation is replaced here: the button's centre ends up 130 right of
    // and 120 below the canvas's top left corner.
    menu.Owner().Anchor({0, 1}, {0.5f, 0.5f}, {130, -120}, {150, 150});
    // The handler holds a `Ref` and tests it, so a tap with no controller behind it does nothing.
    menu.OnTap([p = engine::Ref<SidePuzzle>(puzzle)] {
        if (p) p->GotoMenu();
    });
    puzzle.menuButton = &menu.Owner();
    auto& undo = SideButton(canvas, "UndoButton", side::Text("undo"), {500, 140}, undoPosition, "undo");
    undo.OnTap([p = engine::Ref<SidePuzzle>(puzzle)] {
        if (p) p->Undo();
    });
    puzzle.undoButton = &undo.Owner();
}

// `MoveToPlace` later copies this object's layout and takes its width for the scale, so the size
// matters although nothing is drawn.
engine::Ref<engine::SceneObject> PlaceHolder(engine::SceneObject& canvas, const std::string& name,
                                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    auto& o = canvas.AddChild(name);
    o.Anchor(anchor, {0.5f, 0.5f}, position, size);
    return engine::Ref<engine::SceneObject>(o);
}

engine::Ref<engine::SceneObject> EndPanel(engine::SceneObject& canvas, const std::string& name,
                                          const std::string& text, engine::Vec2 position, float fontSize) {
    auto& panel = SidePanel(canvas, name, {1000, 360}, position);
    SideText(panel, "Title", text, {900, 200}, {0, 0}, fontSize, false, true);
    // Stays hidden until `EndPuzzle` gets this panel and activates it.
    panel.SetActive(false);
    return engine::Ref<engine::SceneObject>(panel);
}

IngameNotification& NoticePanel(engine::SceneObject& canvas, const std::string& name, engine::Vec2 position) {
    auto& panel = SidePanel(canvas, name, {1000, 180}, position);
    if (auto* image = panel.Get<engine::Image>()) image->raycastTarget = false;
    auto& text = SideText(panel, "Title", "", {940, 140}, {0, 0}, 64, false, true);
    auto& notice = panel.Add<IngameNotification>();
    // The title starts empty; the notice needs this label to have somewhere to put its text.
    notice.title = &text;
    return notice;
}

}  // namespace tarvik
