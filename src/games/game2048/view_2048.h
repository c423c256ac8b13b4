#pragma once
// The 2048 scene and its tile template, with the object names its controller asks for.

#include "engine/geometry.h"
#include "engine/scene_object.h"

namespace tarvik {

inline constexpr const char* kTileTemplate2048 = "2048/Tile";
inline constexpr engine::Color kTileDarkText = engine::Color::Hex(0x4A3020);
inline constexpr float kTileFont = 72;
inline constexpr float kTileFontLarge = 60;
// The board's side in canvas units (the tablet layout uses the same board).
inline constexpr float kBoard2048 = 1240;

void Build2048Scene(engine::SceneObject& root);
void BuildTile2048(engine::SceneObject& root);
// The four label groups of the info block, in a column beside the board or in a row above it.
void ArrangeInfoBlock2048(engine::SceneObject& infoBlock, bool tablet);

}  // namespace tarvik
