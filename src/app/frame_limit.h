#pragma once
// Counts the frames of the first scene that a player sees, from the frame after its load, for --frames.

#include <string>

#include "engine/signal.h"

namespace engine {
class World;
}

namespace app {

class FirstSceneFrames {
  public:
    FirstSceneFrames(engine::World& world, std::string scene);
    ~FirstSceneFrames();
    FirstSceneFrames(const FirstSceneFrames&) = delete;
    FirstSceneFrames& operator=(const FirstSceneFrames&) = delete;
    // Frames stepped since the scene was first loaded; 0 before.
    long Count() const;
    bool Loaded() const { return loadedAt_ >= 0; }

  private:
    engine::World& world_;
    std::string scene_;
    long loadedAt_ = -1;
    engine::Signal<const std::string&>::Token token_;
};

}  // namespace app
