/*
 * Moves a content object under a viewport by writing its anchoredPosition, which MoveContent does
 * for dragging, wheel steps, gliding and calls from code alike. Overshoot is the shared measure of
 * the bounds: it tells which correction a planned move needs, and each caller decides whether to
 * apply it in full, soften it or spring back by it. During a drag LateUpdate only samples the
 * speed; after release it uses velocity_ to glide or spring. MakeParts must have run before the
 * content is measured or moved. SmoothDamp is shared with other widgets.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

namespace engine {

// The caller keeps velocity between calls and passes it back in; starting from 0 each frame would
// lose the momentum.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(1e-4f, smoothTime);
    // The exact solution of a critically damped spring, with exp(-x) taken by a close rational fit.
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

namespace {
// How far content pulled out of bounds by `over` shows: less and less the further it is pulled.
float RubberBand(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize but never reaches it. A pull of 100 on a view of 200 shows as about 43;
    // the sign follows the pull.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}
}  // namespace

void ScrollView::Awake() {
    MakeParts();
}

void ScrollView::MakeParts() {
    // Calling again is harmless, so Awake can follow an earlier call by the code that fills the
    // list.
    if (viewport_ && content_) return;
    auto& owner = Owner();
    SceneObject* viewport = owner.FindChild("Viewport");
    if (!viewport) {
        viewport = &owner.AddChild("Viewport");
        viewport->Fill();
        viewport->Add<Mask>();
    }
    viewport_ = viewport;
    SceneObject* content = viewport->FindChild("Content");
    if (!content) {
        content = &viewport->AddChild("Content");
        // As large as the viewport until given a size; its top left corner is the scroll origin.
        content->layout.anchorMin = {0, 0};
        content->layout.anchorMax = {1, 1};
        content->layout.pivot = {0, 1};
        content->layout.sizeDelta = {0, 0};
        content->layout.anchoredPosition = {0, 0};
    }
    content_ = content;
}

bool ScrollView::HitArea(Rect& local) const {
    local = Owner().LocalRect();
    return true;
}

// The content's rectangle in the viewport's space, with its scale applied, so it can be compared
// directly with the viewport's own. This holds for content that is not rotated.
Rect ScrollView::ContentRect() const {
    auto& c = *content_;
    Vec2 p = c.LocalPosition();
    Rect r = c.LocalRect();
    float sx = c.localScale.x, sy = c.localScale.y;
    return {p.x + r.x * sx, p.y + r.y * sy, r.w * sx, r.h * sy};
}

Vec2 ScrollView::Overshoot(Vec2 delta) const {
    Rect v = viewport_->LocalRect();
    Rect c = ContentRect();
    c.x += delta.x;
    c.y += delta.y;
    Vec2 off{0, 0};
    if (horizontal) {
        // With a view from 0 to 200, content 300 wide at x = 20 needs -20; at x = -150 its right
        // edge is at 150 and it needs 50. Content narrower than the view is sent to the left edge
        // from either side.
        if (c.w <= v.w || c.x > v.x)
            off.x = v.x - c.x;  // rests at the left
        else if (c.x + c.w < v.x + v.w)
            off.x = v.x + v.w - (c.x + c.w);
    }
    if (vertical) {
        float viewTop = v.y + v.h, contentTop = c.y + c.h;
        if (c.h <= v.h || contentTop < viewTop)
            off.y = viewTop - contentTop;  // rests at the top
        else if (c.y > v.y)
            off.y = v.y - c.y;
    }
    return off;
}

Vec2 ScrollView::PointerInViewport(Vec2 world) const {
    return viewport_->WorldMatrix().Inverse().Apply(world);
}

// A finger resting on the view (on a row's button, say) holds a glide, as a hand on a spinning wheel.
bool ScrollView::HeldInside() const {
    auto& input = GetWorld().Input();
    // Judged by where the press began, so a finger that slid in from outside does not stop the
    // glide.
    return input.Pressed() &&
           viewport_->LocalRect().Contains(PointerInViewport(input.Pointer().pressPosition));
}

void ScrollView::MoveContent(Vec2 anchoredPosition) {
    auto& layout = content_->layout;
    // LateUpdate calls this every frame, so without the test onScroll would fire while nothing
    // moves.
    if (layout.anchoredPosition == anchoredPosition) return;
    layout.anchoredPosition = anchoredPosition;
    onScroll.Invoke(NormalizedPosition());
}

Vec2 ScrollView::NormalizedPosition() const {
    Rect v = viewport_->LocalRect();
    Rect c = ContentRect();
    float hiddenX = c.w - v.w, hiddenY = c.h - v.h;
    // With a view 100 high and content 300 high, 200 is hidden; a content bottom 150 below the
    // view's reads 0.75. Content pulled past its bounds reads below 0 or above 1.
    return {hiddenX > 0 ? (v.x - c.x) / hiddenX : 0.f, hiddenY > 0 ? (v.y - c.y) / hiddenY : 1.f};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    Rect v = viewport_->LocalRect();
    Rect c = ContentRect();
    Vec2 pos = content_->layout.anchoredPosition;
    float hiddenX = c.w - v.w, hiddenY = c.h - v.h;
    // Finds where the content's edge should be and adds the difference from where it is now, so
    // the result does not depend on how the content is anchored. An axis with nothing hidden stays
    // put.
    if (hiddenX > 0) pos.x += (v.x - Clamp01(position.x) * hiddenX) - c.x;
    if (hiddenY > 0) pos.y += (v.y - Clamp01(position.y) * hiddenY) - c.y;
    StopMovement();
    MoveContent(pos);
}

void ScrollView::OnBeginDrag(PointerData& data) {
    dragging_ = true;
    StopMovement();
    // From where the finger went down, so the content stays under it.
    pointerStart_ = PointerInViewport(data.pressPosition);
    contentStart_ = content_->layout.anchoredPosition;
    lastPosition_ = contentStart_;
}

void ScrollView::OnDrag(PointerData& data) {
    if (!dragging_) return;
    Vec2 delta = PointerInViewport(data.position) - pointerStart_;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vec2 current = content_->layout.anchoredPosition;
    Vec2 pos = contentStart_ + delta;
    // Overshoot measures from the present position, so it is given the step and not the new
    // position.
    Vec2 off = Overshoot(pos - current);
    pos += off;
    if (bounds == Bounds::Elastic) {
        Rect v = viewport_->LocalRect();
        // The full correction put the content on its bound; this lets a softened part of the pull
        // show again. Both start afresh from contentStart_, so the softening does not pile up over
        // frames.
        if (off.x != 0) pos.x -= RubberBand(off.x, v.w);
        if (off.y != 0) pos.y -= RubberBand(off.y, v.h);
    }
    MoveContent(pos);
}

void ScrollView::OnEndDrag(PointerData&) {
    // velocity_ is left as it is: LateUpdate carries it on as the glide.
    dragging_ = false;
}

void ScrollView::OnScroll(PointerData& data) {
    Vec2 step{0, 0};
    // Turning the wheel up moves the content down, toward its top. A view with a single axis also
    // accepts the wheel's other axis, so a plain wheel can scroll a horizontal list.
    if (vertical) step.y = -data.scroll.y;
    if (horizontal)
        step.x = vertical ? -data.scroll.x : (data.scroll.x != 0 ? -data.scroll.x : data.scroll.y);
    if (vertical && !horizontal && step.y == 0) step.y = data.scroll.x;
    Vec2 current = content_->layout.anchoredPosition;
    Vec2 pos = current + step * wheelStep;
    // Corrected in full for elastic bounds too, so the wheel does not stretch the content.
    pos += Overshoot(pos - current);
    StopMovement();
    MoveContent(pos);
}

void ScrollView::LateUpdate() {
    float dt = GetWorld().DeltaTime();
    // The speed below is a distance divided by dt.
    if (dt <= 0) return;
    Vec2 pos = content_->layout.anchoredPosition;
    if (dragging_) {
        if (inertia) {
            Vec2 sampled = (pos - lastPosition_) / dt;
            float k = std::min(1.f, dt * 10);
            velocity_ = velocity_ + (sampled - velocity_) * k;
        }
        lastPosition_ = pos;
        return;
    }
    if (HeldInside()) StopMovement();
    Vec2 off = Overshoot({0, 0});
    Vec2 next = pos;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) {
            velocity_[axis] = 0;
            continue;
        }
        if (bounds == Bounds::Elastic && off[axis] != 0) {
            float target = pos[axis] + off[axis];
            float speed = velocity_[axis];
            // The glide's speed is handed to the spring, so content that glides over its bound
            // runs on a little before it returns.
            next[axis] = SmoothDamp(pos[axis], target, speed, elasticity, dt);
            // The spring only nears its rest; the last tenth of a unit is a step.
            if (std::abs(target - next[axis]) < 0.1f) {
                next[axis] = target;
                speed = 0;
            }
            velocity_[axis] = speed;
        } else if (inertia) {
            // The power of dt makes the slowing independent of the frame rate: at 0.135, a speed
            // of 600 falls to 81 after one second.
            velocity_[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
            next[axis] += velocity_[axis] * dt;
        } else {
            velocity_[axis] = 0;
        }
    }
    if (bounds == Bounds::Clamped) {
        // Measured for the new position, since off belongs to the old one. The speed is dropped on
        // an axis that hit its bound, so it does not keep pushing.
        Vec2 clamp = Overshoot(next - pos);
        next += clamp;
        if (clamp.x != 0) velocity_.x = 0;
        if (clamp.y != 0) velocity_.y = 0;
    }
    lastPosition_ = next;
    MoveContent(next);
}

void ScrollView::OnDisable() {
    // LateUpdate does nothing but sample while dragging_ is set, so a view disabled in mid-drag
    // would otherwise wake still held.
    dragging_ = false;
    StopMovement();
}

}  // namespace engine
