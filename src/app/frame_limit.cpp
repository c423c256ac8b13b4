#include "app/frame_limit.h"

#include "engine/world.h"

namespace app {

FirstSceneFrames::FirstSceneFrames(engine::World& world, std::string scene)
    : world_(world), scene_(std::move(scene)) {
    token_ = world_.SceneLoaded().Add([this](const std::string& name) {
        // A scene loads at the end of a frame; its own frames are the ones stepped after.
        if (name == scene_ && loadedAt_ < 0) loadedAt_ = world_.Frame();
    });
}

FirstSceneFrames::~FirstSceneFrames() {
    world_.SceneLoaded().Remove(token_);
}

long FirstSceneFrames::Count() const {
    return loadedAt_ < 0 ? 0 : world_.Frame() - loadedAt_;
}

}  // namespace app
