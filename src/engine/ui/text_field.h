#pragma once
// A one-line text entry: UTF-8 text edited at a blinking caret, with placeholder, password dots, a length
// limit and paste. A tap focuses it; typing goes to the focused field through the input system.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace engine {

class Label;
class SceneObject;

class TextField : public Component {
  public:
    TextField() { pointerEvents = kPointerClick; }

    // The shown text, the placeholder and the caret are children "Text", "Placeholder" and "Caret", made
    // when the field wakes: set their looks there.
    Label& TextLabel() const { return *text_; }
    Label& PlaceholderLabel() const { return *placeholder_; }
    SceneObject& Caret() const { return *caret_; }

    const std::string& Text() const { return utf8_; }
    // Replaces the text (cut to the limit, line breaks and control characters dropped) and puts the caret
    // at its end; raises onChange when the text differs.
    void SetText(const std::string& utf8);
    void SetPlaceholder(const std::string& utf8);

    bool password = false;
    // The most code points the field holds; 0: no limit.
    int characterLimit = 0;
    bool interactable = true;
    float blinkSeconds = 0.5f;
    // Margins between the field's edge and its text (left, bottom, right, top); applied when it wakes.
    float padding[4] = {12, 6, 12, 6};

    // The caret, as a count of code points before it.
    int CaretIndex() const { return caretIndex_; }
    void SetCaretIndex(int index);
    bool Focused() const;
    void Focus();
    // Whether the caret is drawn now (focused and in the visible half of its blink).
    bool CaretVisible() const;

    Signal<const std::string&> onChange;
    Signal<const std::string&> onSubmit;

    bool HitArea(struct Rect& local) const override;
    void OnPointerClick(PointerData& data) override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(int key) override;
    void OnFocusLost() override;

  protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Insert(std::u32string piece);
    void Changed();
    void Refresh();
    // The x of each caret place (before the first code point, …, after the last) in the text label's space.
    std::vector<float> CaretPlaces();

    std::u32string chars_;
    std::string utf8_;
    int caretIndex_ = 0;
    double blinkFrom_ = 0;
    Ref<Label> text_, placeholder_;
    Ref<SceneObject> caret_;
};

}  // namespace engine
