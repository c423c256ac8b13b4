// The card table scene "SinglePlayer" in its two layouts (a wide screen and a tablet's), and the
// templates of its windows. The objects carry the names the table looks up.
#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace tarvik {

void BuildSinglePlayer(engine::SceneObject& root);
// Registers the scene and the table's window templates (the result windows included).
void RegisterCardTableScenes(engine::World& world);

}  // namespace tarvik
