#pragma once
// Lifelike data for pictures of the menus' windows (tarvik-lab shots): a player some way into the game,
// and, for a window that waits for the server, the answer it would get.

#include <string>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace tarvik::menus {

// Writes a seasoned player into the player's database: level, keys, crystals, cups, owned avatars, card
// backs, gadgets and a companion, the starter bonus already given. Reload the menu afterwards.
void SeedSampleProfile(engine::World& world);
// After a window has been opened: hands it what it would have got from the server, if it waits for any.
void FillSampleWindow(engine::SceneObject& window);
// A leaderboard reply of the server for the player `playerId`.
std::string SampleLeaderboards(long long playerId);

}  // namespace tarvik::menus
