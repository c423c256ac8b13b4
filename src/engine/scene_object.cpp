/*
 * Keeps the scene tree: who owns whom, which components are awake and enabled, and where each
 * rectangle lies. Activity changes enter through SetActive, SetParent or Attach and run down the
 * subtree as component callbacks, made through the world's Guard. Destruction has two phases: Doom
 * runs the closing callbacks and marks things dead while they stay in their vectors, and ReapDead
 * later frees them. Layout is computed on demand from parent to child, and an object at the top
 * takes its rectangle from rootRect_ instead of its anchors.
 */
#include "engine/scene_object.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then components in reverse order of their creation.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

std::string SceneObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

bool SceneObject::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}
void SceneObject::AddTag(std::string tag) {
    if (!HasTag(tag)) tags_.push_back(std::move(tag));
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Only the flag changes while an ancestor is inactive; the callbacks then wait until that ancestor
// is activated and ActivationChanged reaches this object.
void SceneObject::SetActive(bool on) {
    if (active_ == on) return;
    world_->TreeChanged();
    bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    active_ = on;
    if (parentActive && IsAlive()) ActivationChanged(on);
}

void SceneObject::ActivationChanged(bool nowActive) {
    // Components of an object that becomes active wake (once) and are enabled; the subtree follows.
    if (nowActive) AwakeComponents();
    // The callbacks may add components and so reallocate components_, which is why the walk uses a
    // copied list of plain pointers. Attach deals with the newcomers.
    auto comps = std::vector<Component*>();
    for (auto& c : components_) comps.push_back(c.get());
    for (auto* c : comps) {
        if (!c->IsAlive() || !c->enabled_) continue;
        if (nowActive && !c->enabledCalled_) {
            // Set before the call, so that a nested activation change from within OnEnable finds
            // it already set. The flag pairs the two callbacks: OnDisable only follows an
            // OnEnable.
            c->enabledCalled_ = true;
            world_->Guard(c, [&] { c->OnEnable(); });
        } else if (!nowActive && c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->StopAllRoutines();
            world_->Guard(c, [&] { c->OnDisable(); });
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        auto* child = children_[i].get();
        if (child->active_ && child->IsAlive()) child->ActivationChanged(nowActive);
    }
}

void SceneObject::AwakeComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* c = components_[i].get();
        // An Awake that adds a component makes this list grow under the loop. If the object is
        // active, Attach has already woken the newcomer, and awoken_ keeps it from waking twice.
        if (c->awoken_ || !c->IsAlive()) continue;
        c->awoken_ = true;
        world_->Guard(c, [&] { c->Awake(); });
    }
}

SceneObject& SceneObject::AddChild(std::string name) {
    auto child = std::make_unique<SceneObject>(*world_, std::move(name));
    child->parent_ = this;
    children_.push_back(std::move(child));
    world_->TreeChanged();
    return *children_.back();
}

int SceneObject::SiblingIndex() const {
    if (!parent_) {
        auto& roots = world_->roots_;
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the final place, counted after removal: moving A to 2 in A B C D leaves B C D, then
// gives B C A D. Values out of range are clamped, so -1 means first.
void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == index) return;
    world_->TreeChanged();
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}
void SceneObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPosition) {
    // Moving an object under itself or its own descendant would cut a loop loose from the tree, so
    // such calls do nothing.
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsDescendantOf(*this))) return;
    // Read before the move, since Position depends on the old parent's matrix. Only the position
    // can be restored afterwards; rotation and scale stay relative to whichever parent is current.
    Vec2 world = Position();
    world_->TreeChanged();
    bool wasActive = ActiveInHierarchy();
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    auto self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        world_->roots_.push_back(std::move(self));
    if (keepWorldPosition) SetPosition(world);
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive && active_) ActivationChanged(nowActive);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->IsAlive() && c->name_ == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (!c->IsAlive()) continue;
        if (c->name_ == name) return c.get();
        if (auto* found = c->FindDescendant(name)) return found;
    }
    return nullptr;
}

// Takes one name per pass: for "A/B" it finds child A, then B under A. An empty path gives this
// object itself, and a missing step ends the loop with null.
SceneObject* SceneObject::FindPath(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        at = at->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* c = component.get();
    components_.push_back(std::move(component));
    world_->TreeChanged();
    if (ActiveInHierarchy()) {
        c->awoken_ = true;
        world_->Guard(c, [&] { c->Awake(); });
        // Awake may have destroyed or disabled the component, deactivated the object, or switched
        // it off and on so that OnEnable was already called; each is checked again here.
        if (c->IsAlive() && c->enabled_ && ActiveInHierarchy() && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            world_->Guard(c, [&] { c->OnEnable(); });
        }
    }
}

void SceneObject::Doom() {
    if (!IsAlive()) return;
    bool wasActive = ActiveInHierarchy();
    // Disable and destroy components while the tree is still whole, children first.
    DoomEach(children_);
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        auto* c = it->get();
        if (!c->IsAlive()) continue;
        c->StopAllRoutines();
        c->CancelInvoke();
        if (wasActive && c->enabledCalled_) {
            c->enabledCalled_ = false;
            world_->Guard(c, [&] { c->OnDisable(); });
        }
        if (c->awoken_) world_->Guard(c, [&] { c->OnDestroy(); });
        c->MarkDoomed();
    }
    MarkDoomed();
    world_->doomedAny_ = true;
    world_->TreeChanged();
}

void SceneObject::DoomEach(std::vector<std::unique_ptr<SceneObject>>& list, bool spareSurvivors) {
    // Doomed objects stay in the list until reaped, so a pass skips them by IsAlive, and the loop
    // ends with the first pass that finds nothing to doom.
    for (bool doomed = true; doomed;) {
        doomed = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            SceneObject* object = list[i].get();
            if (!object->IsAlive() || (spareSurvivors && object->Survives())) continue;
            object->Doom();
            doomed = true;
        }
    }
}

void SceneObject::Destroy() {
    if (!IsAlive()) return;
    // What the callbacks destroy meanwhile is freed with the rest once this is done, not under its feet.
    World::Batch batch(*world_);
    Doom();
}

// Runs the same closing steps as Doom for a single component, which stays in components_ until
// ReapDead; Get passes over it from now on.
void SceneObject::DestroyComponent(Component& component) {
    if (!component.IsAlive()) return;
    component.StopAllRoutines();
    component.CancelInvoke();
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        world_->Guard(&component, [&] { component.OnDisable(); });
    }
    if (component.awoken_) world_->Guard(&component, [&] { component.OnDestroy(); });
    component.MarkDoomed();
    world_->doomedAny_ = true;
    world_->TreeChanged();
}

void SceneObject::DestroyChildren() {
    World::Batch batch(*world_);
    DoomEach(children_);
}

// Erasing a dead child frees its whole subtree, so only the survivors are searched further.
// Destructors run here, so no loop over these vectors may be in progress.
void SceneObject::ReapDead() {
    std::erase_if(components_, [](auto& c) { return !c->IsAlive(); });
    std::erase_if(children_, [](auto& c) { return !c->IsAlive(); });
    for (auto& c : children_) c->ReapDead();
}

// --- layout ---

Rect SceneObject::ParentRect() const {
    if (parent_) return parent_->LocalRect();
    return rootRect_;
}

// The origin is the pivot: a 100 by 50 rectangle with pivot (0.5, 0) gives x -50, y 0.
Rect SceneObject::LocalRect() const {
    Vec2 size = Size();
    return {-layout.pivot.x * size.x, -layout.pivot.y * size.y, size.x, size.y};
}

// The anchors claim a share of the parent and sizeDelta is added to it: anchors 0 and 1 under a
// parent 800 wide with sizeDelta -20 give 780. Each call climbs to the top through LocalRect.
Vec2 SceneObject::Size() const {
    if (!parent_) return {rootRect_.w, rootRect_.h};
    Rect pr = parent_->LocalRect();
    return {(layout.anchorMax.x - layout.anchorMin.x) * pr.w + layout.sizeDelta.x,
            (layout.anchorMax.y - layout.anchorMin.y) * pr.h + layout.sizeDelta.y};
}

void SceneObject::SetSize(Vec2 size) {
    if (!parent_) {
        rootRect_.w = size.x;
        rootRect_.h = size.y;
        return;
    }
    Rect pr = parent_->LocalRect();
    layout.sizeDelta = {size.x - (layout.anchorMax.x - layout.anchorMin.x) * pr.w,
                        size.y - (layout.anchorMax.y - layout.anchorMin.y) * pr.h};
}

Vec2 SceneObject::LocalPosition() const {
    if (!parent_) return {rootRect_.x, rootRect_.y};
    // With a parent 800 wide and a centred pivot, pr.x is -400; both anchors at 0 put the
    // reference at -400, and an anchoredPosition of 10 gives -390.
    Rect pr = ParentRect();
    // The anchors' reference point, moved to where the pivot lies between them.
    float minX = pr.x + layout.anchorMin.x * pr.w, maxX = pr.x + layout.anchorMax.x * pr.w;
    float minY = pr.y + layout.anchorMin.y * pr.h, maxY = pr.y + layout.anchorMax.y * pr.h;
    float refX = minX + (maxX - minX) * layout.pivot.x, refY = minY + (maxY - minY) * layout.pivot.y;
    return {refX + layout.anchoredPosition.x, refY + layout.anchoredPosition.y};
}

void SceneObject::SetLocalPosition(Vec2 p) {
    if (!parent_) {
        rootRect_.x = p.x;
        rootRect_.y = p.y;
        return;
    }
    Vec2 current = LocalPosition();
    layout.anchoredPosition += p - current;
}

Affine SceneObject::LocalMatrix() const {
    Affine m = Affine::Translate(LocalPosition());
    if (localRotation != 0) m = m * Affine::Rotate(localRotation);
    if (localScale.x != 1 || localScale.y != 1) m = m * Affine::Scale({localScale.x, localScale.y});
    return m;
}

Affine SceneObject::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const SceneObject* o = parent_; o; o = o->parent_) m = o->LocalMatrix() * m;
    return m;
}

// The object's own rotation and scale turn about its pivot and cannot move it, so only the
// ancestors' matrices matter.
Vec2 SceneObject::Position() const {
    if (!parent_) return LocalPosition();
    return parent_->WorldMatrix().Apply(LocalPosition());
}

void SceneObject::SetPosition(Vec2 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(parent_->WorldMatrix().Inverse().Apply(p));
}

void SceneObject::WorldCorners(Vec2 out[4]) const {
    Rect r = LocalRect();
    Affine m = WorldMatrix();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x + r.w, r.y});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x, r.y + r.h});
}

// Margins left 10 and right 30 give sizeDelta -40 and an offset of -10: under a parent 100 wide
// the rectangle is 60 wide, centred at 40, and spans 10 to 70.
void SceneObject::Fill(float left, float bottom, float right, float top) {
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    layout.pivot = {0.5f, 0.5f};
    layout.sizeDelta = {-(left + right), -(bottom + top)};
    layout.anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

// Both anchors at one point make Size() equal to sizeDelta, so the object keeps its size when the
// parent's changes.
void SceneObject::Anchor(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    layout.anchorMin = layout.anchorMax = anchor;
    layout.pivot = pivot;
    layout.anchoredPosition = position;
    layout.sizeDelta = size;
}

}  // namespace engine
