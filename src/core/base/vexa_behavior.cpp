/*
 * Finds components and descendants for interface components and remembers them. Getters keep what
 * they found in an engine::Ref, and a map of descendants is filled on first use, so objects added
 * later stay unknown until Update() walks the tree again. Look-ups that take a parent bypass the
 * maps. Those that return a VexaObject for a descendant add one where it is absent, so asking can
 * change the tree's objects.
 */
#include "core/base/vexa_behavior.h"

#include "core/widgets/scroll_table.h"
#include "core/widgets/widgets.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace tarvik {

using engine::SceneObject;

namespace {
// A found component is remembered while it lives; a missing one is looked up again next time.
template <class T>
T* Cached(SceneObject& owner, engine::Ref<T>& cache) {
    if (cache) return cache.Get();
    T* found = owner.Get<T>();
    cache = found;
    return found;
}
}  // namespace

engine::FadeGroup* VexaObject::fadeGroup() {
    return Cached(Owner(), fadeGroup_);
}
engine::Image* VexaObject::image() {
    return Cached(Owner(), image_);
}
engine::Label* VexaObject::label() {
    return Cached(Owner(), label_);
}
engine::Button* VexaObject::button() {
    return Cached(Owner(), button_);
}
engine::Mask* VexaObject::mask() {
    return Cached(Owner(), mask_);
}
engine::Animator* VexaObject::animator() {
    return Cached(Owner(), animator_);
}
ScrollTable* VexaObject::scrollTable() {
    return Cached(Owner(), scrollTable_);
}
SpritesCollection* VexaObject::spritesCollection() {
    return Cached(Owner(), sprites_);
}

VexaBehavior::Children::Children(SceneObject& root) {
    transform = root;
    Update();
}

void VexaBehavior::Children::Update() {
    if (transform) Walk(*transform);
}

void VexaBehavior::Children::Walk(SceneObject& parent) {
    for (auto& child : parent.Children()) {
        // A dead child is skipped together with its subtree; an entry already stored under its
        // name is left as it is.
        if (!child->IsAlive()) continue;
        map_[child->Name()] = child.get();
        Walk(*child);
    }
}

VexaObject::VexaChildren::VexaChildren(SceneObject& root) {
    transform = root;
    Update();
}

void VexaObject::VexaChildren::Update() {
    if (transform) Walk(*transform);
}

void VexaObject::VexaChildren::Walk(SceneObject& parent) {
    for (auto& child : parent.Children()) {
        if (!child->IsAlive()) continue;
        map_[child->Name()] = &child->GetOrAdd<VexaObject>();
        Walk(*child);
    }
}

VexaObject* VexaBehavior::vexaObject() {
    if (!vexaObject_) vexaObject_ = Owner().Get<VexaObject>();
    return vexaObject_.Get();
}

VexaBehavior::Children& VexaBehavior::children() {
    if (!children_) children_.emplace(Owner());
    return *children_;
}

// Hides the base's children() without overriding it and fills a second map. Base methods such as
// GetChild(name) still read the base's map, so Update() on this one does not refresh theirs.
VexaObject::VexaChildren& VexaObject::children() {
    if (!vexaChildren_) vexaChildren_.emplace(Owner());
    return *vexaChildren_;
}

engine::Vec3 VexaBehavior::GetSize(const SceneObject* object) {
    if (!object) return {0, 0, 0};
    engine::Vec2 size = object->Size();
    return {size.x, size.y, 0};
}

SceneObject& VexaBehavior::GetChild(const std::string& name) {
    return children().at(name);
}

// Searches from parent on each call. With a repeated name it gives the first match, where
// children() holds the last.
SceneObject* VexaBehavior::GetChild(const std::string& name, const SceneObject* parent) {
    return parent ? parent->FindDescendant(name) : nullptr;
}

VexaObject* VexaBehavior::GetVexaChild(const std::string& name) {
    auto* found = children().Find(name);
    return found ? &found->GetOrAdd<VexaObject>() : nullptr;
}

VexaObject* VexaBehavior::GetVexaChild(const std::string& name, SceneObject* parent) {
    auto* found = GetChild(name, parent);
    return found ? &found->GetOrAdd<VexaObject>() : nullptr;
}

VexaObject* VexaBehavior::GetVexaChild(const std::string& name, VexaObject* parent) {
    return parent ? GetVexaChild(name, &parent->Owner()) : nullptr;
}

// The parameters are taken by value because the coroutine keeps them in its own frame; a reference
// could dangle once the wait is over. An empty action is skipped, as calling an empty
// std::function throws.
engine::Routine VexaBehavior::Perform(float seconds, std::function<void()> action) {
    co_await engine::Seconds{seconds};
    if (action) action();
}

engine::Component::RoutineHandle VexaBehavior::PerformWithDelay(float delay, std::function<void()> action) {
    return StartRoutine(Perform(delay, std::move(action)));
}

}  // namespace tarvik
