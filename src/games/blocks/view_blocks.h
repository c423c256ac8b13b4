#pragma once
// The block puzzle scene and its figure template, with the object names its controller asks for.

#include "engine/scene_object.h"

namespace tarvik {

inline constexpr const char* kFigureTemplate = "PuzzleBlock/Figure";
inline constexpr float kBlocksBoard = 1160;
inline constexpr float kBlocksPitch = (kBlocksBoard - 40) / 9;

void BuildPuzzleBlockScene(engine::SceneObject& root);
void BuildPuzzleFigure(engine::SceneObject& root);

}  // namespace tarvik
