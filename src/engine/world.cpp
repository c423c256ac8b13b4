/*
 * Runs a world's frames, scene loads and tree walks. Step works through a cached list of
 * components, and EndOfFrame then reaps doomed objects before it carries out a pending scene load.
 * The list is reused while treeVersion_ stands still, so a change to the tree has to go through
 * TreeChanged. Drawing and hit collection share one recursive walk, DrawObject, told apart by
 * whether the context carries a draw list or a hit list. A thread-local pointer, set and restored
 * by Scope, tells callbacks which world they run in.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/draw.h"
#include "engine/input.h"
#include "engine/log.h"

namespace engine {

namespace {
// Null outside any Scope: LogLine then drops its text and Current throws.
thread_local World* current = nullptr;

// Visits an object before its children and siblings in order, so a hit target that stands later in
// the list was also drawn later.
void DrawObject(SceneObject& object, DrawContext& ctx) {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    // The context is changed in place on the way down; this copy undoes matrix, alpha and clip so
    // the next sibling starts from the parent's state.
    DrawContext saved = ctx;
    ctx.matrix = ctx.matrix * object.LocalMatrix();
    auto& comps = object.Components();
    // Indexing with a fresh size() keeps the loop valid if a callback appends a component; an
    // iterator would not survive the reallocation.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        auto* c = comps[i].get();
        if (c->Enabled() && c->IsAlive()) c->EnterSubtree(ctx);
    }
    // An almost transparent subtree is neither drawn nor hit, children included, but LeaveSubtree
    // below still runs to match EnterSubtree.
    if (ctx.alpha > 0.002f) {
        for (std::size_t i = 0; i < comps.size(); ++i) {
            auto* c = comps[i].get();
            if (!c->Enabled() || !c->IsAlive()) continue;
            if (ctx.list) c->Draw(ctx);
            Rect local;
            if (ctx.hits && ctx.raycasts && c->HitArea(local))
                ctx.hits->push_back(
                    {Ref<SceneObject>(object), ctx.matrix.Inverse(), local, ctx.clipped, ctx.clip});
        }
        auto& children = object.Children();
        for (std::size_t i = 0; i < children.size(); ++i) DrawObject(*children[i], ctx);
    }
    // Leaves in the reverse of the entering order. The test comes before the decrement, so with 3
    // components the unsigned index takes 2, 1, 0 and stops without wrapping.
    for (std::size_t i = comps.size(); i-- > 0;) {
        auto* c = comps[i].get();
        if (c->Enabled() && c->IsAlive()) c->LeaveSubtree(ctx);
    }
    ctx = saved;
}
}  // namespace

void LogLine(LogLevel level, const std::string& text) {
    if (current && current->logSink) current->logSink(level, text);
}

// InputSystem receives a reference while the members declared after input_, roots_ among them, are
// not yet constructed, so its constructor must not use them.
World::World(Ports ports, std::uint64_t seed)
    : ports_(std::move(ports)), random_(seed), input_(std::make_unique<InputSystem>(*this)) {
    if (ports_.device) screen_ = ports_.device->ScreenSize();
}

World::~World() {
    Scope scope(*this);
    // Nothing is freed while the tree is torn down: a destroy in a component's callback only dooms.
    stepping_ = true;
    SceneObject::DoomEach(roots_);
    roots_.clear();
}

World& World::Current() {
    if (!current) throw std::runtime_error("no world is being stepped");
    return *current;
}
World* World::CurrentOrNull() {
    return current;
}

// Scopes nest: when world A's step opens a scope on B, closing it makes A current again. They must
// end in reverse order, on the thread that opened them.
World::Scope::Scope(World& world) : previous_(current) {
    current = &world;
}
World::Scope::~Scope() {
    current = previous_;
}

World::Batch::Batch(World& world) : world_(world) {
    ++world_.deferDepth_;
}
// Only the outermost batch ends the frame, and inside a Step none does, because Step calls
// EndOfFrame itself.
World::Batch::~Batch() {
    if (--world_.deferDepth_ == 0 && !world_.stepping_) world_.EndOfFrame();
}

void World::RegisterScene(const std::string& name, Builder builder) {
    scenes_[name] = std::move(builder);
}
void World::RegisterTemplate(const std::string& path, Builder builder) {
    templates_[path] = std::move(builder);
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [name, _] : scenes_) out.push_back(name);
    return out;
}
std::vector<std::string> World::TemplatePaths() const {
    std::vector<std::string> out;
    for (auto& [name, _] : templates_) out.push_back(name);
    return out;
}

// An unknown name throws here, at the caller, not later at the end of the frame. While deferring,
// a second call replaces the name left by the first.
void World::LoadScene(const std::string& name) {
    if (!scenes_.contains(name)) throw std::runtime_error("no scene named '" + name + "'");
    pendingScene_ = name;
    if (!Deferring()) {
        Scope scope(*this);
        EndOfFrame();
    }
}

void World::DoLoadScene(const std::string& name) {
    input_->CancelDrag();
    TreeChanged();
    SceneObject::DoomEach(roots_, true);
    // Roots still alive after the dooming stay through the load and only lose their dead
    // descendants.
    std::erase_if(roots_, [](auto& r) { return !r->IsAlive(); });
    for (auto& r : roots_) r->ReapDead();
    // Cleared before the builder runs, so a flag raised during building lasts until the next
    // EndOfFrame.
    doomedAny_ = false;
    // A scene is laid out for the screen it starts with; a resize only scales it until the next load.
    if (ports_.device) screen_ = ports_.device->ScreenSize();
    activeScene_ = name;
    auto& root = CreateRoot(name);
    root.active_ = false;
    // A builder that throws is reported, and whatever it had built by then is still activated and
    // announced.
    Guard(name, [&] { scenes_.at(name)(root); });
    root.active_ = true;
    root.ActivationChanged(true);
    Debug("scene loaded: {}", name);
    sceneLoaded_.Invoke(name);
}

SceneObject& World::Instantiate(const std::string& path, SceneObject& parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) throw std::runtime_error("no template at '" + path + "'");
    // "ui/list/Row" names the object "Row"; a path without a slash is used whole.
    auto slash = path.rfind('/');
    auto& object = parent.AddChild(slash == std::string::npos ? path : path.substr(slash + 1));
    bool wasActive = object.ActiveSelf();
    // Built inactive, so its components wake once the whole template stands.
    object.active_ = false;
    it->second(object);
    object.active_ = wasActive;
    // Under an inactive parent the object is switched on but nothing is announced yet.
    if (object.ActiveInHierarchy()) object.ActivationChanged(true);
    return object;
}

SceneObject& World::CreateRoot(std::string name) {
    auto root = std::make_unique<SceneObject>(*this, std::move(name));
    root->rootRect_ = {screen_.x / 2, screen_.y / 2, screen_.x, screen_.y};
    roots_.push_back(std::move(root));
    TreeChanged();
    return *roots_.back();
}

SceneObject* World::Find(std::string_view name) const {
    for (auto& root : roots_) {
        if (!root->IsAlive()) continue;
        if (root->Name() == name) return root.get();
        if (auto* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

SceneObject* World::FindPath(std::string_view path) const {
    auto slash = path.find('/');
    // For "menu/list/row" this is "menu", and the rest, "list/row", is searched below each match.
    // Without a slash, substr takes the whole path.
    auto first = path.substr(0, slash);
    for (auto& root : roots_) {
        if (!root->IsAlive() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (auto* found = root->FindPath(path.substr(slash + 1))) return found;
    }
    // A path may also start below the scene root.
    for (auto& root : roots_) {
        if (!root->IsAlive()) continue;
        if (auto* start = root->FindDescendant(first)) {
            if (slash == std::string_view::npos) return start;
            if (auto* found = start->FindPath(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

// Depth first with an explicit stack. Pushing in reverse makes the first root or child pop first;
// a switched-off object drops its whole subtree. Disabled components are listed too, since Step
// looks at their switch on each pass.
void World::CollectComponents(std::vector<Ref<Component>>& out) const {
    std::vector<const SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->IsAlive() || !o->ActiveSelf()) continue;
        for (auto& c : o->Components())
            if (c->IsAlive()) out.emplace_back(c.get());
        auto& children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
}

void World::Step(double dt) {
    Scope scope(*this);
    stepping_ = true;
    // With timeScale 0 the clock stands still, yet frames are counted and updates run with a delta
    // of 0.
    deltaTime_ = dt * timeScale;
    time_ += deltaTime_;
    ++frame_;

    // Runs before the list is collected, so objects this work creates are started in the same
    // frame.
    for (auto& work : dispatcher_.Take()) Guard("main thread", work);

    if (!TreeUnchangedSince(stepListVersion_)) {
        stepList_.clear();
        CollectComponents(stepList_);
        stepListVersion_ = treeVersion_;
    }
    // The list stays fixed for this frame even if a callback changes the tree; components added
    // meanwhile are collected by the next Step. Raw pointers on it stay readable because reaping
    // waits for EndOfFrame.
    const std::uint64_t listed = stepListVersion_;
    // The component of an entry that is still stepped now: while the tree is as it was listed every entry
    // is alive and its object active, so only the component's own switch needs a look.
    auto live = [this, listed](const Ref<Component>& ref) -> Component* {
        if (TreeUnchangedSince(listed)) return ref.Raw()->enabled_ ? ref.Raw() : nullptr;
        Component* c = ref.Get();
        return ref.Valid() && c->ActiveAndEnabled() ? c : nullptr;
    };
    for (std::size_t i = 0; i < stepList_.size(); ++i) {
        if (stepList_[i].Raw()->started_) continue;
        Component* c = live(stepList_[i]);
        if (!c) continue;
        // Set before the call, so a Start that throws is not repeated next frame.
        c->started_ = true;
        GuardCall(c, [c] { c->Start(); });
    }
    for (std::size_t i = 0; i < stepList_.size(); ++i) {
        const Component* entry = stepList_[i].Raw();
        // A component switched on during this frame's updates has not been started and waits for
        // the next start pass.
        if (entry->noUpdate_ || !entry->started_) continue;
        Component* c = live(stepList_[i]);
        if (!c) continue;
        GuardCall(c, [c] { c->Update(); });
    }
    // Routines and delayed calls need an active object but not an enabled component, so they do
    // not go through live().
    for (std::size_t i = 0; i < stepList_.size(); ++i) {
        const Ref<Component>& ref = stepList_[i];
        Component* c = ref.Raw();
        if (TreeUnchangedSince(listed)) {
            if (c->routines_.empty() && c->delayed_.empty()) continue;
        } else if (!ref.Valid() || !c->owner_->ActiveInHierarchy()) {
            continue;
        }
        c->StepRoutines(time_, frame_);
        // Checked again because a routine may have destroyed its own component.
        if (ref.Valid()) c->StepDelayed(time_);
    }
    for (std::size_t i = 0; i < stepList_.size(); ++i) {
        const Component* entry = stepList_[i].Raw();
        if (entry->noLateUpdate_ || !entry->started_) continue;
        Component* c = live(stepList_[i]);
        if (!c) continue;
        GuardCall(c, [c] { c->LateUpdate(); });
    }
    stepping_ = false;
    EndOfFrame();
}

void World::EndOfFrame() {
    // Callbacks during reaping and loading must find the world deferring, or a LoadScene from one
    // of them would re-enter this function.
    bool wasStepping = std::exchange(stepping_, true);
    if (doomedAny_) {
        doomedAny_ = false;
        TreeChanged();
        std::erase_if(roots_, [](auto& r) { return !r->IsAlive(); });
        for (auto& r : roots_) r->ReapDead();
    }
    if (!pendingScene_.empty()) {
        // Emptied before the load, so a LoadScene called by the new scene's builder is kept for
        // the next EndOfFrame.
        auto name = std::exchange(pendingScene_, {});
        DoLoadScene(name);
    }
    stepping_ = wasStepping;
}

void World::Draw(DrawList& out) {
    Scope scope(*this);
    DrawContext ctx{this, &out, nullptr, Affine{}, 1, false, {}, true, false};
    for (std::size_t i = 0; i < roots_.size(); ++i) DrawObject(*roots_[i], ctx);
}

std::vector<HitTarget> InputSystem::Targets() {
    std::vector<HitTarget> hits;
    DrawContext ctx{&world_, nullptr, &hits, Affine{}, 1, false, {}, true, false};
    auto& roots = world_.Roots();
    for (std::size_t i = 0; i < roots.size(); ++i) DrawObject(*roots[i], ctx);
    return hits;
}

void World::ReportException(const std::string& where, const std::string& what) {
    ++exceptions_;
    std::string line = where + ": " + what;
    // The log keeps the first 200 lines while the counter goes on: after 250 exceptions it holds
    // 200 and the count is 250.
    if (exceptionLog_.size() < 200) exceptionLog_.push_back(line);
    if (logSink) logSink(LogLevel::Error, "exception in " + line);
}

void World::ReportComponentException(const Component* where, const char* what) {
    ReportException(where && where->owner_ ? where->owner_->Path() : "?", what);
}

// Catches only what derives from std::exception; anything else passes through to the caller.
void World::Guard(const Component* where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportException(where && where->owner_ ? where->owner_->Path() : "?", e.what());
    }
}

void World::Guard(const std::string& where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ReportException(where, e.what());
    }
}

}  // namespace engine
