/*
 * Turns pointer, text and key events into callbacks on components. Down, move, up and scroll find
 * the topmost object with HitTest, and HandlerFor then climbs from it to the nearest component
 * that wants the event. A press picks its down and click handlers, moves may turn it into a drag,
 * and the release delivers drop, drag end, pointer up and click in that order. One PointerData
 * carries the gesture through these calls and is reset at each press. Text and keys go to the
 * focused component alone.
 */
#include "engine/input.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

SceneObject* InputSystem::HitTest(Vec2 position, const SceneObject* ignore) {
    auto hits = Targets();
    // Targets come in drawing order, so walking backwards meets the topmost first. The clip is
    // tested in world space and the object's own rectangle in local space, which lets rotated and
    // scaled objects be hit by their true shape.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        SceneObject* o = it->object.Get();
        if (!o || !it->object.Valid()) continue;
        if (ignore && (o == ignore || o->IsDescendantOf(*ignore))) continue;
        if (it->clipped && !it->clip.Contains(position)) continue;
        if (it->local.Contains(it->inverse.Apply(position))) return o;
    }
    return nullptr;
}

// A null start, from a pointer over nothing, gives null. When several bits are passed, a component
// needs just one of them.
Component* InputSystem::HandlerFor(SceneObject* from, unsigned bit) const {
    for (SceneObject* o = from; o; o = o->Parent()) {
        for (auto& c : o->Components())
            if ((c->pointerEvents & bit) && c->ActiveAndEnabled()) return c.get();
    }
    return nullptr;
}

void InputSystem::PointerDown(Vec2 position) {
    World::Scope scope(world_);
    World::Batch batch(world_);
    // A press while another is held first finishes the old one at its last position, before data_
    // is reset.
    if (pressed_) PointerUp(data_.position);
    pressed_ = true;
    data_ = {};
    data_.position = data_.pressPosition = position;
    SceneObject* hit = HitTest(position);
    data_.hit = hit;
    // Focus survives a press whose click would go to the focused component, such as one on its
    // child. Otherwise it is cleared before the callback, so OnFocusLost already sees no focus.
    if (auto* focus = Focus(); focus && (!hit || HandlerFor(hit, kPointerClick) != focus)) {
        focus_ = nullptr;
        world_.Guard(focus, [&] { focus->OnFocusLost(); });
    }
    if (Component* h = HandlerFor(hit, kPointerDown)) {
        downHandler_ = h;
        data_.pressed = Ref<SceneObject>(h->Owner());
        world_.Guard(h, [&] { h->OnPointerDown(data_); });
    } else {
        downHandler_ = nullptr;
    }
    // Looked up separately, as the down and click handlers can be different components. The down
    // handler's owner takes precedence as the pressed object.
    clickHandler_ = HandlerFor(hit, kPointerClick);
    if (clickHandler_ && !data_.pressed) data_.pressed = Ref<SceneObject>(clickHandler_->Owner());
}

void InputSystem::PointerMove(Vec2 position) {
    World::Scope scope(world_);
    World::Batch batch(world_);
    data_.delta = position - data_.position;
    data_.position = position;
    // The dragged subtree is left out so that hit names what lies beneath it.
    SceneObject* hit = HitTest(position, dragHandler_ ? &dragHandler_->Owner() : nullptr);
    data_.hit = hit;

    Component* hover = HandlerFor(hit, kPointerEnter | kPointerExit);
    if (hover != (hoverHandler_.Valid() ? hoverHandler_.Get() : nullptr)) {
        if (auto* old = hoverHandler_.Valid() ? hoverHandler_.Get() : nullptr)
            world_.Guard(old, [&] { old->OnPointerExit(data_); });
        hoverHandler_ = hover;
        if (hover) world_.Guard(hover, [&] { hover->OnPointerEnter(data_); });
    }
    if (!pressed_) return;

    if (!dragHandler_ && !data_.dragging) {
        Vec2 moved = position - data_.pressPosition;
        // Compares squared lengths: with a threshold of 10, a move of (6, 8) gives 100 and starts
        // the drag.
        if (moved.x * moved.x + moved.y * moved.y >= dragThreshold * dragThreshold) {
            // Searches under the press, not the present position, so a fast move still drags what
            // was grabbed.
            SceneObject* pressHit = HitTest(data_.pressPosition);
            if (Component* h = HandlerFor(pressHit, kBeginDrag | kDrag | kEndDrag)) {
                dragHandler_ = h;
                data_.dragging = true;
                data_.dragged = Ref<SceneObject>(h->Owner());
                // PointerUp tests dragging only after EndDrag has cleared it, so that flag alone
                // would let the click through.
                clickHandler_ = nullptr;  // a drag is no tap
                world_.Guard(h, [&] { h->OnBeginDrag(data_); });
            } else {
                // Nothing takes the drag, but the flag stops further searches and keeps the
                // release from counting as a click.
                data_.dragging = true;
            }
        }
    }
    if (dragHandler_) {
        if (!dragHandler_.Valid()) {
            // The handler went away mid-drag. The dragging flag stays set, so later moves of this
            // press start no other drag.
            dragHandler_ = nullptr;
            return;
        }
        Component* h = dragHandler_.Get();
        world_.Guard(h, [&] { h->OnDrag(data_); });
    }
}

void InputSystem::EndDrag(Vec2 position, bool cancelled) {
    Component* h = dragHandler_.Valid() ? dragHandler_.Get() : nullptr;
    SceneObject* draggedObject = h ? &h->Owner() : nullptr;
    // Cleared before the callbacks, so a CancelDrag made from one of them does not end the drag
    // twice.
    dragHandler_ = nullptr;
    data_.cancelled = cancelled;
    data_.position = position;
    if (!cancelled && draggedObject) {
        SceneObject* under = HitTest(position, draggedObject);
        if (Component* drop = HandlerFor(under, kDrop)) world_.Guard(drop, [&] { drop->OnDrop(data_); });
    }
    // OnDrop runs first and may destroy the dragged component, hence the check.
    if (h && h->IsAlive()) world_.Guard(h, [&] { h->OnEndDrag(data_); });
    data_.dragging = false;
}

void InputSystem::PointerUp(Vec2 position) {
    World::Scope scope(world_);
    World::Batch batch(world_);
    if (!pressed_) return;
    pressed_ = false;
    data_.position = position;
    SceneObject* hit = HitTest(position, dragHandler_ ? &dragHandler_->Owner() : nullptr);
    data_.hit = hit;
    if (dragHandler_) EndDrag(position, false);
    if (downHandler_.Valid()) {
        Component* h = downHandler_.Get();
        world_.Guard(h, [&] { h->OnPointerUp(data_); });
    }
    downHandler_ = nullptr;
    Component* click = clickHandler_.Valid() ? clickHandler_.Get() : nullptr;
    clickHandler_ = nullptr;
    // The release must resolve to the same click handler as the press, though the objects hit may
    // differ.
    if (click && !data_.dragging && HandlerFor(hit, kPointerClick) == click) {
        double now = world_.Time();
        // Each gap is measured from the previous click: at 1.0, 1.2 and 1.4 seconds one component
        // gets counts 1, 2 and 3, and at 1.8 it starts again at 1.
        if (lastClick_.Get() == click && now - lastClickTime_ <= multiTapSeconds)
            ++clickCount_;
        else
            clickCount_ = 1;
        lastClick_ = click;
        lastClickTime_ = now;
        data_.clickCount = clickCount_;
        world_.Guard(click, [&] { click->OnPointerClick(data_); });
    }
    data_.dragging = false;
}

void InputSystem::Scroll(Vec2 position, Vec2 delta) {
    World::Scope scope(world_);
    World::Batch batch(world_);
    data_.position = position;
    data_.scroll = delta;
    if (Component* h = HandlerFor(HitTest(position), kScroll)) world_.Guard(h, [&] { h->OnScroll(data_); });
}

void InputSystem::PointerLeft() {
    World::Scope scope(world_);
    World::Batch batch(world_);
    // Cancelling skips OnDrop but still sends OnEndDrag. The press then ends with OnPointerUp and
    // no click.
    CancelDrag();
    if (pressed_) {
        pressed_ = false;
        clickHandler_ = nullptr;
        if (downHandler_.Valid()) {
            Component* h = downHandler_.Get();
            world_.Guard(h, [&] { h->OnPointerUp(data_); });
        }
        downHandler_ = nullptr;
    }
    if (auto* old = hoverHandler_.Valid() ? hoverHandler_.Get() : nullptr)
        world_.Guard(old, [&] { old->OnPointerExit(data_); });
    hoverHandler_ = nullptr;
}

void InputSystem::CancelDrag() {
    if (dragHandler_) EndDrag(data_.position, true);
    dragHandler_ = nullptr;
}

void InputSystem::TextInput(const std::string& utf8) {
    World::Scope scope(world_);
    World::Batch batch(world_);
    if (auto* f = Focus()) world_.Guard(f, [&] { f->OnTextInput(utf8); });
}

void InputSystem::Key(int key) {
    World::Scope scope(world_);
    World::Batch batch(world_);
    if (auto* f = Focus()) world_.Guard(f, [&] { f->OnKey(key); });
}

void InputSystem::SetFocus(Component* component) {
    auto* old = Focus();
    if (old == component) return;
    // Switched before the callback, so OnFocusLost finds the new focus in place. Passing null just
    // clears it.
    focus_ = component;
    if (old) world_.Guard(old, [&] { old->OnFocusLost(); });
}

}  // namespace engine
