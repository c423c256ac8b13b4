/*
 * Keeps a vertical list of equally high rows under a content object, with rowsNumber as the wanted
 * count and the content's live children as the rows that exist. Actualize brings the two together,
 * at Start when content is set and whenever it is called. Adding and removing rows also updates
 * the count and the content's height, and a tap on a row is passed on through OnRowTap.
 */
#include "core/widgets/scroll_table.h"

#include "core/widgets/widgets.h"
#include "engine/ui/image.h"

namespace tarvik {

using engine::SceneObject;

void ScrollTable::Start() {
    if (content) Actualize();
}

// Falls back on a child named "Content", looked up at each call. The result is null when there is
// neither, which CreateRow refuses with an exception.
SceneObject* ScrollTable::Content() {
    if (content) return &content->Owner();
    auto* found = Owner().FindChild("Content");
    return found;
}

std::vector<SceneObject*> ScrollTable::Rows() {
    std::vector<SceneObject*> rows;
    if (auto* c = Content())
        for (auto& child : c->Children())
            if (child->IsAlive()) rows.push_back(child.get());
    return rows;
}

void ScrollTable::Place(SceneObject& row, int position) {
    // Rows hang down from the top edge, so with a height of 80 row 3 sits at y -240.
    row.layout.anchoredPosition = {0, -rowHeight * static_cast<float>(position)};
}

SceneObject& ScrollTable::CreateRow(int index) {
    auto* c = Content();
    if (!c) throw std::runtime_error("ScrollTable on '" + Owner().Name() + "' has no content");
    auto& row = c->AddChild("Row" + std::to_string(index));
    row.Anchor({0.5f, 1}, {0.5f, 1}, {0, -rowHeight * static_cast<float>(index)}, {c->Size().x, rowHeight});
    row.Add<VexaObject>();
    // A row catches taps over its whole area, with or without a picture.
    auto& face = rowBackground.empty() ? row.Add<engine::Image>("", engine::Color(1, 1, 1, 0))
                                       : row.Add<engine::Image>(rowBackground);
    if (!rowBackground.empty()) face.type = engine::Image::Type::Sliced;
    face.raycastTarget = true;
    auto& click = row.Add<ClickHandler>();
    engine::Ref<ScrollTable> self(this);
    click.onClick.Add([self, index](engine::PointerData&) {
        if (self) self.Get()->OnRowTap.Invoke(index);
    });
    return row;
}

void ScrollTable::ResizeContent() {
    if (auto* c = Content()) c->SetSize({c->Size().x, rowHeight * static_cast<float>(rowsNumber)});
}

SceneObject& ScrollTable::AddRow() {
    ++rowsNumber;
    auto& row = CreateRow(static_cast<int>(Rows().size()));
    Place(row, rowsNumber - 1);
    ResizeContent();
    return row;
}

SceneObject& ScrollTable::AddRow(SceneObject& rowContent) {
    auto& row = AddRow();
    rowContent.SetParent(&row);
    return row;
}

void ScrollTable::RemoveRow(int index) {
    if (index < 0 || index >= rowsNumber) return;
    auto rows = Rows();
    // Until Actualize has run, rowsNumber can be ahead of the rows that exist, so both limits are
    // tested.
    if (index >= static_cast<int>(rows.size())) return;
    --rowsNumber;
    rows[index]->Destroy();
    int position = 0;
    // Closes the gap: with row 1 of 4 removed, the old rows 2 and 3 move to positions 1 and 2.
    for (auto* row : Rows()) Place(*row, position++);
    ResizeContent();
}

SceneObject* ScrollTable::GetRow(int rowIndex) {
    auto rows = Rows();
    return rowIndex >= 0 && rowIndex < static_cast<int>(rows.size()) ? rows[rowIndex] : nullptr;
}

void ScrollTable::RemoveAllRows() {
    for (auto* row : Rows()) row->Destroy();
    rowsNumber = 0;
    ResizeContent();
}

engine::Vec2 ScrollTable::GetRowSize() {
    auto* c = Content();
    return {c ? c->Size().x : 0, rowHeight};
}

void ScrollTable::Actualize() {
    if (!Content()) return;
    auto rows = Rows();
    const int count = static_cast<int>(rows.size());
    if (count < rowsNumber) {
        print("ROWS NUM: " + std::to_string(rowsNumber) + "  " + std::to_string(count));
        for (int i = count; i < rowsNumber; ++i) Place(CreateRow(i), i);
        ResizeContent();
    } else if (count > rowsNumber) {
        print("ROWS NUM: " + std::to_string(rowsNumber) + "  " + std::to_string(count));
        // With 5 rows and rowsNumber 2, rows 2 to 4 go; a negative rowsNumber counts as 0 here.
        for (int i = std::max(rowsNumber, 0); i < count; ++i) rows[i]->Destroy();
        ResizeContent();
    }
    rows = Rows();
    // Only the first row's height is compared, as a sign that rowHeight has changed; then the rows
    // are resized and placed again.
    if (!rows.empty() && !engine::Approximately(rows.front()->Size().y, rowHeight)) {
        print("ROW", rowsNumber, rowHeight, rows.front()->Size().y);
        for (int i = 0; i < static_cast<int>(rows.size()) && i < rowsNumber; ++i) {
            rows[i]->SetSize({rows[i]->Size().x, rowHeight});
            Place(*rows[i], i);
        }
        ResizeContent();
    }
}

}  // namespace tarvik
