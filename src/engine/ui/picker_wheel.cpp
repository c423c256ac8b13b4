/*
 * Turns drags, flicks, wheel steps and SetSelected calls into one fractional item index, offset_,
 * and lays the items out around it. Input either writes offset_ directly while dragging or sets
 * target_ through GlideTo; LateUpdate then measures the drag speed or advances the glide, and
 * reports a new selection once the glide ends. Place turns offset_ into positions and alphas.
 * Awake has to run before items are added or counted, since it sets content_.
 */
#include "engine/ui/picker_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"
#include "engine/world.h"

namespace engine {

namespace {
int Wrapped(int index, int count) {
    // The remainder of a negative number is negative in C++, so count is added and the remainder
    // taken again: -1 of 10 gives -1, then 9.
    return count > 0 ? ((index % count) + count) % count : 0;
}
}  // namespace

void PickerWheel::Awake() {
    auto& owner = Owner();
    if (!owner.Get<Mask>()) owner.Add<Mask>();
    SceneObject* content = owner.FindChild("Content");
    if (!content) {
        content = &owner.AddChild("Content");
        content->Fill();
    }
    content_ = content;
}

SceneObject& PickerWheel::AddItem(std::string name) {
    auto& item = content_->AddChild(std::move(name));
    item.layout.anchorMin = {0, 0.5f};
    item.layout.anchorMax = {1, 0.5f};
    // The height is fixed here, while Place reads itemHeight anew for the distance between items.
    item.layout.sizeDelta = {0, itemHeight};
    item.Add<FadeGroup>();
    Place();
    return item;
}

int PickerWheel::Count() const {
    return static_cast<int>(content_->ChildCount());
}

SceneObject* PickerWheel::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &content_->Child(static_cast<std::size_t>(index));
}

int PickerWheel::Selected() const {
    int n = Count();
    if (n == 0) return -1;
    int nearest = static_cast<int>(std::lround(offset_));
    // A wrapping wheel's offset may run outside the items while it turns: 10.2 among 10 items is
    // item 0.
    return wrap ? Wrapped(nearest, n) : std::clamp(nearest, 0, n - 1);
}

float PickerWheel::Limit(float offset) const {
    if (wrap) return offset;
    return std::clamp(offset, 0.f, static_cast<float>(std::max(0, Count() - 1)));
}

void PickerWheel::SetSelected(int index, bool animate) {
    int n = Count();
    if (n == 0) return;
    index = wrap ? Wrapped(index, n) : std::clamp(index, 0, n - 1);
    // Recorded before any movement, so that LateUpdate finds nothing new when the glide ends and
    // stays silent.
    reported_ = index;
    if (animate) {
        float diff = static_cast<float>(index) - offset_;
        // A wrapping wheel turns the short way round.
        if (wrap) diff -= static_cast<float>(n) * std::round(diff / static_cast<float>(n));
        GlideTo(offset_ + diff);
        return;
    }
    offset_ = target_ = static_cast<float>(index);
    gliding_ = false;
    velocity_ = speed_ = 0;
    Place();
}

bool PickerWheel::HitArea(Rect& local) const {
    local = Owner().LocalRect();
    return true;
}

float PickerWheel::PointerY(Vec2 world) const {
    return Owner().WorldMatrix().Inverse().Apply(world).y;
}

void PickerWheel::OnBeginDrag(PointerData& data) {
    dragging_ = true;
    gliding_ = false;
    velocity_ = 0;
    dragStartOffset_ = lastOffset_ = offset_;
    dragStartY_ = PointerY(data.pressPosition);
}

void PickerWheel::OnDrag(PointerData& data) {
    if (!dragging_ || itemHeight <= 0) return;
    // Moving the finger up brings the later items to the middle.
    offset_ = Limit(dragStartOffset_ + (PointerY(data.position) - dragStartY_) / itemHeight);
    Place();
}

void PickerWheel::OnEndDrag(PointerData&) {
    if (!dragging_) return;
    dragging_ = false;
    // Rounding after adding the flick makes the glide end on an item: offset 3.3 at 10 items a
    // second for 0.2 seconds aims at 5.3, so 5.
    GlideTo(std::round(offset_ + velocity_ * flickSeconds));
}

void PickerWheel::OnScroll(PointerData& data) {
    float steps = data.scroll.y != 0 ? data.scroll.y : data.scroll.x;
    if (steps == 0 || dragging_) return;
    // The wheel turned up shows the earlier items.
    float from = gliding_ ? target_ : std::round(offset_);
    GlideTo(from - std::round(steps));
}

void PickerWheel::GlideTo(float target) {
    target_ = Limit(target);
    speed_ = 0;
    gliding_ = true;
}

void PickerWheel::LateUpdate() {
    float dt = GetWorld().DeltaTime();
    if (dragging_) {
        if (dt > 0) {
            float sampled = (offset_ - lastOffset_) / dt;
            // Blends in each frame's speed, so one jerky frame does not decide the flick. A frame
            // of 0.016 seconds counts for 16%, one of 0.1 or more entirely.
            velocity_ += (sampled - velocity_) * std::min(1.f, dt * 10);
        }
        lastOffset_ = offset_;
    } else if (gliding_ && dt > 0) {
        offset_ = SmoothDamp(offset_, target_, speed_, snapTime, dt);
        if (std::abs(target_ - offset_) < 1e-3f) {
            offset_ = target_;
            gliding_ = false;
            velocity_ = speed_ = 0;
            int n = Count();
            if (wrap && n > 0) offset_ = target_ = static_cast<float>(Wrapped(static_cast<int>(offset_), n));
            int index = Selected();
            if (index >= 0 && index != reported_) {
                // Stored before the signal, with the glide already over, so a handler sees a
                // settled wheel.
                reported_ = index;
                onSelected.Invoke(index);
            }
        }
    }
    Place();
}

void PickerWheel::Place() {
    int n = Count();
    float half = Owner().Size().y / 2;
    for (int i = 0; i < n; ++i) {
        auto& item = content_->Child(static_cast<std::size_t>(i));
        float d = static_cast<float>(i) - offset_;
        // Takes the nearest copy of the item: at offset 9 of 10, item 0 is at -9, which becomes 1,
        // just below the middle.
        if (wrap) d -= static_cast<float>(n) * std::round(d / static_cast<float>(n));
        float y = -d * itemHeight;
        item.layout.anchoredPosition = {0, y};
        float dist = std::abs(y);
        // With half 90, edgeAlpha 0.3 and items 60 high, an item 60 from the middle gets about
        // 0.53, and one at 120 gets 0.15.
        float alpha = dist <= half ? Lerp(1, edgeAlpha, half > 0 ? dist / half : 1)
                                   : edgeAlpha * Clamp01(1 - (dist - half) / std::max(1.f, itemHeight));
        if (auto* fade = item.Get<FadeGroup>()) fade->alpha = alpha;
    }
}

}  // namespace engine
