#pragma once
// The start-up components. `DatabaseImporter` runs the first scene: it carries an older installation's
// player database over and loads "Main". On "Main", `DoNotDestroy` keeps the service objects alive across
// scene loads, `FPSUnlock` sets the frame rate to the screen's, and `onGlobalsLoaded` asks for the first
// scene that a player sees.

#include <array>
#include <cstdint>
#include <string>

#include "data/database_importer.h"
#include "engine/component.h"

namespace tarvik {

// The scene that the first scene loads, and the resident scene it holds the services in.
inline constexpr const char* kMainScene = "Main";

class DatabaseImporter : public engine::Component {
  public:
    DatabaseImporter() = default;
    explicit DatabaseImporter(ImportOptions options) : options(std::move(options)) {}
    ImportOptions options;
    // What the import found, for the log and for tests.
    ImportResult result;

  protected:
    void Start() override;
};

class DoNotDestroy : public engine::Component {
  protected:
    void Awake() override;
};

class FPSUnlock : public engine::Component {
  protected:
    void Start() override;
};

enum class SceneIndex : std::int32_t {
    Scene0 = 0,
    Scene1,
    Scene2,
    Scene3,
    Scene4,
    Scene5,
    Scene6,
    Scene7,
    Scene8,
    Scene9,
    Scene10,
};

// Named as the scene's configuration knows it.
class onGlobalsLoaded : public engine::Component {  // NOLINT(readability-identifier-naming)
  public:
    SceneIndex nextSceneIndex = SceneIndex::Scene1;
    // Entry 0 is never used.
    std::array<std::string, 11> scenesIndexes{};

  protected:
    void Start() override;
};

}  // namespace tarvik
