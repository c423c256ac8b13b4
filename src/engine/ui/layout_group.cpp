/*
 * Measures the live, active children and then places them one after another inside the owner's
 * padded rectangle, either as a grid or along one axis. The placing pass starts only after the
 * total is known, because alignment and the optional resizing of the owner both depend on it. The
 * total stays in content_ for ContentSize to report, and children of the owner that are inactive
 * or dying take up no room.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace engine {

void LayoutGroup::Arrange() {
    auto& o = Owner();
    std::vector<SceneObject*> items;
    for (auto& c : o.Children())
        if (c->ActiveSelf() && c->IsAlive()) items.push_back(c.get());
    Rect r = o.LocalRect();
    float left = padding[0], bottom = padding[1], right = padding[2], top = padding[3];

    if (kind == Kind::Grid) {
        float inner = r.w - left - right;
        // A row of n cells needs only n - 1 gaps, so one spacing is added to the width before
        // dividing. An inner width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3
        // columns. A cell wider than the space still gets one column.
        int cols =
            columns > 0
                ? columns
                : std::max(1, static_cast<int>(std::floor((inner + spacing) / (cellSize.x + spacing))));
        // Rounds up: 7 items in 3 columns make (7 + 2) / 3 = 3 rows, and no items make none.
        int rows = static_cast<int>((items.size() + cols - 1) / cols);
        float usedW = cols * cellSize.x + (cols - 1) * spacing;
        float x0 = r.x + left + (inner - usedW) * alignment;
        content_ = {usedW + left + right, rows * cellSize.y + std::max(0, rows - 1) * spacing + top + bottom};
        if (fitContent) {
            o.SetSize({r.w, content_.y});
            // The resize moves the rectangle's edges, and the rows below are measured from its
            // top.
            r = o.LocalRect();
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
            auto* item = items[i];
            item->layout.anchorMin = item->layout.anchorMax = {0.5f, 0.5f};
            item->SetSize(cellSize);
            float cx = x0 + col * (cellSize.x + spacing) + cellSize.x / 2;
            float cy = r.y + r.h - top - row * (cellSize.y + spacing) - cellSize.y / 2;
            // Positions refer to the pivot, not the centre: a pivot of {0, 1} in a 100 by 100 cell
            // shifts the point by {-50, 50}, to the top left corner.
            Vec2 pivotOffset{(item->layout.pivot.x - 0.5f) * cellSize.x,
                             (item->layout.pivot.y - 0.5f) * cellSize.y};
            item->SetLocalPosition(Vec2{cx, cy} + pivotOffset);
        }
        return;
    }

    bool row = kind == Kind::Row;
    float total = 0;
    for (auto* item : items) total += row ? item->Size().x : item->Size().y;
    // The empty case is tested first because an unsigned size of 0 minus 1 would wrap to a huge
    // number.
    total += spacing * std::max<std::size_t>(0, items.empty() ? 0 : items.size() - 1);
    content_ = row ? Vec2{total + left + right, r.h} : Vec2{r.w, total + top + bottom};
    if (fitContent) {
        o.SetSize(row ? Vec2{content_.x, r.h} : Vec2{r.w, content_.y});
        r = o.LocalRect();
    }
    float mainInner = row ? r.w - left - right : r.h - top - bottom;
    // With fitContent nothing is left over and this is 0. Children longer than the space give a
    // negative start, so at 0.5 they stick out equally at both ends.
    float pos = (mainInner - total) * alignment;
    for (auto* item : items) {
        Vec2 size = item->Size();
        item->layout.anchorMin = item->layout.anchorMax = {0.5f, 0.5f};
        if (stretchAcross) {
            if (row)
                size.y = r.h - top - bottom;
            else
                size.x = r.w - left - right;
            item->SetSize(size);
        }
        Vec2 center;
        if (row) {
            center = {r.x + left + pos + size.x / 2, r.y + bottom + (r.h - bottom - top) / 2};
            pos += size.x + spacing;
        } else {
            center = {r.x + left + (r.w - left - right) / 2, r.y + r.h - top - pos - size.y / 2};
            pos += size.y + spacing;
        }
        Vec2 pivotOffset{(item->layout.pivot.x - 0.5f) * size.x, (item->layout.pivot.y - 0.5f) * size.y};
        item->SetLocalPosition(center + pivotOffset);
    }
}

}  // namespace engine
