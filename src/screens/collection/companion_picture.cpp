/*
 * Puts a companion into a menu holder, either as its rendered model or as a framed icon with its
 * name. Which one is used depends on whether a "Companions/" template for the picture name has
 * been registered.
 */
#include "screens/collection/companion_picture.h"

#include "core/companions/companion_view.h"
#include "engine/ports.h"
#include "engine/world.h"
#include "kit/widgets.h"

namespace tarvik::menus {

engine::SceneObject* ShowCompanion(engine::SceneObject& holder, const std::string& pic,
                                   const std::string& name) {
    auto& world = holder.GetWorld();
    engine::Vec2 size = holder.Size();
    auto& frame = kit::Panel(holder, "CompanionFrame", size, {0, 0}, true);
    const std::string path = "Companions/" + pic;
    if (world.HasTemplate(path)) {
        auto& model = world.Instantiate(path, frame);
        model.Fill(8, 8, 8, 8);
        // CompanionsStore::RemoveModels finds the models by this tag; an untagged one would be
        // passed over there.
        model.AddTag(kCompanionModelTag);
        // Face on: the table's two poses are switched off.
        for (const char* pose : {"CompanionGameLeft", "CompanionGameRight"})
            if (auto* camera = model.FindChild(pose)) camera->SetActive(false);
        return &model;
    }
    kit::Picture(frame, "Placeholder", "icons/companion", {size.x * 0.55f, size.y * 0.55f},
                 {0, size.y * 0.08f});
    kit::Text(frame, "Model", name.empty() ? pic : name, {size.x - 40, 56}, {0, -size.y * 0.36f},
              {.size = 32, .color = kit::colors::kQuiet, .literal = true});
    return nullptr;
}

void RegisterCompanionModels(engine::World& world) {
    // One registered path with this prefix counts as the whole set, so a repeated call does
    // nothing.
    for (auto& path : world.TemplatePaths())
        if (path.rfind("Companions/", 0) == 0) return;
    auto* device = world.GetPorts().device.get();
    if (device) RegisterCompanionTemplates(world, device->AssetFolder());
}

}  // namespace tarvik::menus
