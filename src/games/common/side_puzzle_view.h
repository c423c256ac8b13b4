#pragma once
// The pieces that the 2048 and block-puzzle scenes are both built from: the info block's captioned values,
// the menu and undo buttons, the tablet layout's placeholders, the end panel and the notices.

#include <string>

#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/scene_object.h"

namespace engine {
class Label;
}  // namespace engine

namespace tarvik {

class IngameNotification;
class SidePuzzle;

// A quiet caption over a value, in a group of the given size; the value label is returned.
engine::Label& InfoGroup(engine::SceneObject& info, const std::string& name, const std::string& caption,
                         const std::string& valueName, engine::Vec2 size, float valueFont,
                         engine::Label** title = nullptr);
// The four groups of the info block (points, best, place, leader), wired to the controller's labels.
// Their places are left to the caller.
void PuzzleInfo(engine::SceneObject& info, SidePuzzle& puzzle, engine::Vec2 groupSize, float valueFont);
// The menu button at the top left, and the undo button.
void PuzzleButtons(engine::SceneObject& canvas, SidePuzzle& puzzle, engine::Vec2 undoPosition);
// An empty object that only marks a place of the tablet layout.
engine::Ref<engine::SceneObject> PlaceHolder(engine::SceneObject& canvas, const std::string& name,
                                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// A hidden panel with one title over the board: the game is over, or won.
engine::Ref<engine::SceneObject> EndPanel(engine::SceneObject& canvas, const std::string& name,
                                          const std::string& text, engine::Vec2 position, float fontSize);
// A notice over the board that lets touches through; only its opacity changes.
IngameNotification& NoticePanel(engine::SceneObject& canvas, const std::string& name, engine::Vec2 position);

}  // namespace tarvik
