#pragma once
// A list of equal-height rows inside a scrolling view: it creates, places, resizes and removes row objects
// under the view's content, keeps the content as high as the rows, and reports taps on rows by the index
// each row was created with. Setting rowsNumber or rowHeight takes effect in the next frame.

#include <string>
#include <vector>

#include "core/base/vexa_behavior.h"
#include "engine/signal.h"

namespace tarvik {

class ScrollTable : public VexaBehavior {
  public:
    // The scrolling content that holds the rows; when unset, the child named "Content" is taken each frame.
    engine::Ref<VexaObject> content;
    int rowsNumber = 0;
    float rowHeight = 10;
    // The picture every new row gets; none when empty.
    std::string rowBackground;
    engine::Signal<int> OnRowTap;
    engine::Signal<> OnScroll;
    bool executeInEditMode = false;

    engine::SceneObject& AddRow();
    // Puts the row content into the new row, keeping its local position.
    engine::SceneObject& AddRow(engine::SceneObject& rowContent);
    // Out of range does nothing; the remaining rows close up and keep their names and tap indices.
    void RemoveRow(int index);
    engine::SceneObject* GetRow(int rowIndex);
    void RemoveAllRows();
    engine::Vec2 GetRowSize();
    // Brings the rows in step with rowsNumber and rowHeight (each frame).
    void Actualize();

  protected:
    void Start() override;
    void Update() override { Actualize(); }

  private:
    engine::SceneObject* Content();
    std::vector<engine::SceneObject*> Rows();
    engine::SceneObject& CreateRow(int index);
    void Place(engine::SceneObject& row, int position);
    void ResizeContent();
};

}  // namespace tarvik
