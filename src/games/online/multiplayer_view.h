#pragma once
// The scene "MultiPlayer": the card table's layout, its hub component, the menu button the person gets
// once out of cards, and the online table in place of the single-player one.

namespace engine {
class SceneObject;
}

namespace tarvik {

void BuildMultiPlayer(engine::SceneObject& root);

}  // namespace tarvik
