#include "core/base/ui_sound.h"

#include "engine/world.h"

namespace tarvik {

void PlayUiSound(const std::string& name) {
    auto* world = engine::World::CurrentOrNull();
    if (!world) return;
    auto& audio = world->GetPorts().audio;
    // A machine without sound plays silently.
    if (audio && audio->HasSound(name)) audio->PlaySound(name, 1, false);
}

}  // namespace tarvik
