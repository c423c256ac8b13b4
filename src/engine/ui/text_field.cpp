/*
 * Edits a line of text held as code points in chars_, with utf8_ as the copy that labels and
 * signals receive. Typing, pasting, deleting and SetText change chars_ and then go through
 * Changed, which rebuilds the copy, redraws and raises onChange. The caret index must stay between
 * 0 and the number of code points, because Refresh uses it to look up a place from CaretPlaces.
 * Focus is held by the input system and asked for when needed, and LateUpdate redraws each frame
 * to keep the blink going.
 */
#include "engine/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr char32_t kDot = U'\u2022';

// A one-line field keeps what can be typed and shown: no control characters, no line breaks and no
// replacement marks left by broken UTF-8.
std::u32string Clean(std::u32string in) {
    std::erase_if(in, [](char32_t c) {
        return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0xFFFD;
    });
    return in;
}

Label& MakeLabel(SceneObject& parent, const char* name, const float padding[4]) {
    auto& o = parent.AddChild(name);
    o.Fill(padding[0], padding[1], padding[2], padding[3]);
    auto& label = o.Add<Label>();
    label.literal = true;
    label.wrap = false;
    label.align = Label::Align::Left;
    label.valign = Label::VAlign::Middle;
    return label;
}

}  // namespace

void TextField::Awake() {
    auto& owner = Owner();
    auto* textObject = owner.FindChild("Text");
    text_ = textObject && textObject->Get<Label>() ? textObject->Get<Label>()
                                                   : &MakeLabel(owner, "Text", padding);
    auto* placeholderObject = owner.FindChild("Placeholder");
    placeholder_ = placeholderObject && placeholderObject->Get<Label>()
                       ? placeholderObject->Get<Label>()
                       : &MakeLabel(owner, "Placeholder", padding);
    // Only a placeholder object made here is greyed; one that was already there keeps its colour.
    if (!placeholderObject) placeholder_->color = Color(0.5f, 0.5f, 0.5f, 0.8f);
    // The caret is a child of the text object, so the places measured in the label's space can be
    // used as its position directly.
    auto& textOwner = text_->Owner();
    auto* caret = textOwner.FindChild("Caret");
    if (!caret) {
        caret = &textOwner.AddChild("Caret");
        caret->Add<Image>();
    }
    caret_ = caret;
    Refresh();
}

void TextField::SetText(const std::string& utf8) {
    std::u32string next = Clean(Utf8ToUtf32(utf8));
    if (characterLimit > 0 && next.size() > static_cast<std::size_t>(characterLimit))
        next.resize(characterLimit);
    // Set before the comparison, so the caret goes to the end even when the text is the same and
    // onChange stays silent.
    caretIndex_ = static_cast<int>(next.size());
    if (next == chars_) {
        Refresh();
        return;
    }
    chars_ = std::move(next);
    Changed();
}

void TextField::SetPlaceholder(const std::string& utf8) {
    placeholder_->SetText(utf8);
}

void TextField::SetCaretIndex(int index) {
    caretIndex_ = std::clamp(index, 0, static_cast<int>(chars_.size()));
    // Restarting the blink shows the caret at once after a move.
    blinkFrom_ = GetWorld().Time();
    Refresh();
}

bool TextField::Focused() const {
    return GetWorld().Input().Focus() == this;
}

void TextField::Focus() {
    if (!interactable || !ActiveAndEnabled()) return;
    GetWorld().Input().SetFocus(this);
    blinkFrom_ = GetWorld().Time();
    Refresh();
}

bool TextField::CaretVisible() const {
    if (!Focused()) return false;
    if (blinkSeconds <= 0) return true;
    // With blinkSeconds 0.5 a full cycle is 1 second: 1.2 seconds after the start the phase is 0.2
    // and the caret shows, at 1.7 it is 0.7 and hidden.
    double phase = std::fmod(GetWorld().Time() - blinkFrom_, 2.0 * blinkSeconds);
    return phase < blinkSeconds;
}

bool TextField::HitArea(Rect& local) const {
    local = Owner().LocalRect();
    return true;
}

void TextField::OnPointerClick(PointerData& data) {
    if (!interactable) return;
    Focus();
    // The caret goes to the place nearest the tap.
    float x = text_->Owner().WorldMatrix().Inverse().Apply(data.position).x;
    auto places = CaretPlaces();
    int best = 0;
    // For places 0, 10 and 18 a tap at 13 is 3 from the second and 5 from the third, so the caret
    // index is 1. A tie goes to the earlier place.
    for (int i = 1; i < static_cast<int>(places.size()); ++i)
        if (std::abs(places[i] - x) < std::abs(places[best] - x)) best = i;
    SetCaretIndex(best);
}

void TextField::Insert(std::u32string piece) {
    piece = Clean(std::move(piece));
    if (characterLimit > 0) {
        // A piece that is too long is cut, not refused: with a limit of 10 and 8 held, the first 2
        // of 5 code points go in. The inner max keeps the room from going negative when the limit
        // was lowered below the present length.
        auto room = static_cast<std::size_t>(std::max(0, characterLimit - static_cast<int>(chars_.size())));
        if (piece.size() > room) piece.resize(room);
    }
    // A piece with nothing left after cleaning and cutting raises no onChange.
    if (piece.empty()) return;
    chars_.insert(static_cast<std::size_t>(caretIndex_), piece);
    caretIndex_ += static_cast<int>(piece.size());
    Changed();
}

void TextField::OnTextInput(const std::string& utf8) {
    if (interactable) Insert(Utf8ToUtf32(utf8));
}

void TextField::OnKey(int key) {
    if (!interactable) return;
    int n = static_cast<int>(chars_.size());
    switch (key) {
        case kKeyBackspace:
            if (caretIndex_ > 0) {
                // The index steps back first, so it names the code point to remove and is then the
                // caret's new place: from 3, code point 2 goes and the caret stands at 2.
                chars_.erase(static_cast<std::size_t>(--caretIndex_), 1);
                Changed();
            }
            break;
        case kKeyDelete:
            if (caretIndex_ < n) {
                chars_.erase(static_cast<std::size_t>(caretIndex_), 1);
                Changed();
            }
            break;
        case kKeyLeft:
            // SetCaretIndex clamps, so stepping beyond either end leaves the caret there.
            SetCaretIndex(caretIndex_ - 1);
            break;
        case kKeyRight:
            SetCaretIndex(caretIndex_ + 1);
            break;
        case kKeyHome:
            SetCaretIndex(0);
            break;
        case kKeyEnd:
            SetCaretIndex(n);
            break;
        case kKeyPaste:
            // The device port may be absent, and then paste does nothing. Clipboard text passes
            // through Insert like typing, so it loses its line breaks and obeys the limit.
            if (auto& device = GetWorld().GetPorts().device) Insert(Utf8ToUtf32(device->Clipboard()));
            break;
        case kKeyReturn:
            onSubmit.Invoke(utf8_);
            break;
        default:
            break;
    }
}

void TextField::OnFocusLost() {
    Refresh();
}

void TextField::OnDisable() {
    if (Focused()) GetWorld().Input().SetFocus(nullptr);
}

void TextField::Changed() {
    // The copy comes first, because Refresh shows it and onChange hands it out. The signal comes
    // last, when text, caret and labels already agree.
    utf8_ = Utf32ToUtf8(chars_);
    blinkFrom_ = GetWorld().Time();
    Refresh();
    onChange.Invoke(utf8_);
}

std::vector<float> TextField::CaretPlaces() {
    auto& label = *text_;
    auto& font = *GetWorld().GetPorts().fonts;
    // The floor keeps the division below from blowing up on a label scaled to nothing.
    float scale = std::max(0.01f, label.Owner().WorldMatrix().ScaleX());
    // Glyphs are measured at their on-screen pixel size and the advance is scaled back: size 20 at
    // scale 1.5 is measured at 30 pixels, and an advance of 18 pixels becomes 12 units.
    int px = std::max(1, static_cast<int>(std::lround(label.ShownSize() * scale)));
    // Starts at the label's left edge, which fits the left alignment set in MakeLabel. The result
    // has one entry more than there are code points, so even an empty field has a place for the
    // caret.
    std::vector<float> places{label.Owner().LocalRect().x};
    for (char32_t c : chars_) {
        float advance = font.Glyph(label.Face(), px, password ? kDot : c).advance / scale;
        places.push_back(places.back() + advance);
    }
    return places;
}

void TextField::Refresh() {
    // Before Awake there are no labels to update; the Refresh at its end shows what has been set
    // by then.
    if (!text_) return;
    // One dot for each code point, matching the advances that CaretPlaces adds up for a password.
    text_->SetText(password ? Utf32ToUtf8(std::u32string(chars_.size(), kDot)) : utf8_);
    placeholder_->Owner().SetActive(chars_.empty());
    bool show = CaretVisible();
    caret_->SetActive(show);
    if (!show) return;
    Rect box = text_->Owner().LocalRect();
    float height = text_->ShownSize() * 1.2f;
    // A label size of 20 gives a caret 24 high and 1.5 wide; the width never drops below 1.
    caret_->SetSize({std::max(1.f, height / 16), height});
    caret_->SetLocalPosition({CaretPlaces()[static_cast<std::size_t>(caretIndex_)], box.y + box.h / 2});
}

void TextField::LateUpdate() {
    // Blinking, and a box whose size or scale changed.
    Refresh();
}

}  // namespace engine
