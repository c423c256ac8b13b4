#include "screens/menu/frame.h"

#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"

namespace tarvik::menus {

engine::SceneObject& ScrollList(engine::SceneObject& parent, const std::string& name, engine::Vec2 cell,
                                int columns, bool horizontal) {
    auto& page = parent.AddChild(name);
    page.Fill();
    auto& scroll = page.Add<engine::ScrollView>();
    scroll.horizontal = horizontal;
    scroll.vertical = !horizontal;
    scroll.MakeParts();
    auto& content = scroll.Content();
    // Pivot at the top middle: the content lines up with its viewport (a pivot on the left edge shifts it by
    // half its width).
    content.layout.pivot = {0.5f, 1};
    auto& layout = content.Add<engine::LayoutGroup>(horizontal ? engine::LayoutGroup::Kind::Row
                                                               : engine::LayoutGroup::Kind::Grid);
    layout.spacing = 24;
    layout.fitContent = true;
    layout.alignment = 0.5f;
    for (float& p : layout.padding) p = 16;
    layout.cellSize = cell;
    layout.columns = columns;
    return content;
}

}  // namespace tarvik::menus
