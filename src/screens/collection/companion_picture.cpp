#include "screens/collection/companion_picture.h"

#include "kit/widgets.h"

namespace tarvik::menus {

void ShowCompanion(engine::SceneObject& holder, const std::string& pic, const std::string& name) {
    engine::Vec2 size = holder.Size();
    auto& frame = kit::Panel(holder, "CompanionFrame", size, {0, 0}, true);
    kit::Picture(frame, "Placeholder", "icons/companion", {size.x * 0.55f, size.y * 0.55f},
                 {0, size.y * 0.08f});
    kit::Text(frame, "Model", name.empty() ? pic : name, {size.x - 40, 56}, {0, -size.y * 0.36f},
              {.size = 32, .color = kit::colors::kQuiet, .literal = true});
}

}  // namespace tarvik::menus
