#pragma once
// Tells the player on screen what became of the player's database: that an unreadable file was put aside and
// the game started afresh, and that the disk is full and progress waits to be saved. It sits beside the
// database's component on its resident object and opens its window in whatever scene is up, once for each
// such event.

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

class StorageNotices : public engine::Component {
  public:
    static constexpr const char* kReplacedTemplate = "Windows/DatabaseReplaced";
    static constexpr const char* kDiskFullTemplate = "Windows/DiskFull";

  protected:
    void Update() override;

  private:
    // Opens the window under the scene's pop-up layer, its game layer or its first canvas; false while the
    // scene has none of them (the start-up scenes).
    bool Tell(const char* window);
    bool toldReplaced_ = false;
    int toldFailures_ = 0;
};

void BuildDatabaseReplacedWindow(engine::SceneObject& root);
void BuildDiskFullWindow(engine::SceneObject& root);
// Registers both windows with a world.
void RegisterStorageNotices(engine::World& world);

}  // namespace tarvik
