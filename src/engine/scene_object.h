#pragma once
// A node of the scene tree: a name, tags, an anchored rectangle and transform, children and components.
// A parent owns its children and an object its components; destruction waits for the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/object.h"

namespace engine {

class World;

// The anchored rectangle of an object, as a parent-relative layout: anchors and pivot are fractions.
struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
};

class SceneObject : public Object {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& GetWorld() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Root/Child/Grandchild", from the top of the tree.
    std::string Path() const;

    bool HasTag(std::string_view tag) const;
    void AddTag(std::string tag);
    const std::vector<std::string>& Tags() const { return tags_; }

    // Activity: an object is active in the hierarchy when it and all its ancestors are active.
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool on);

    // Tree.
    SceneObject* Parent() const { return parent_; }
    SceneObject& AddChild(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t index) const { return *children_.at(index); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves this object under another parent; keeps the world position when asked.
    void SetParent(SceneObject* newParent, bool keepWorldPosition = false);
    // The first direct child with this name, or null.
    SceneObject* FindChild(std::string_view name) const;
    // The first descendant with this name, depth first in child order (each child before its own
    // descendants).
    SceneObject* FindDescendant(std::string_view name) const;
    // A descendant by a path of names separated by "/".
    SceneObject* FindPath(std::string_view path) const;
    bool IsDescendantOf(const SceneObject& other) const;

    // Components.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    T& GetOrAdd() {
        if (auto* t = Get<T>()) return *t;
        return Add<T>();
    }
    template <class T>
    T* GetInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren() const {
        if (auto* t = Get<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
        for (auto& child : children_) child->GetAllInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Destruction, at the end of the frame; the object tests dead from now on.
    void Destroy();
    void DestroyComponent(Component& component);
    void DestroyChildren();
    // Survives scene loads (only for objects at the top of the tree).
    void DontDestroyOnLoad() { survives_ = true; }
    bool Survives() const { return survives_; }

    // Layout and transform.
    RectLayout layout;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z, counter-clockwise
    // The rectangle in the object's own space: its lower left corner is -pivot * size.
    Rect LocalRect() const;
    Vec2 Size() const;
    void SetSize(Vec2 size);  // sets sizeDelta so that the rectangle has this size
    // The position of the pivot in the parent's space.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 p);
    // World position: screen pixels of the world's current layout.
    Vec2 Position() const;
    void SetPosition(Vec2 p);
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    // The rectangle's corners in world space, lower left then counter-clockwise.
    void WorldCorners(Vec2 out[4]) const;
    // Stretches the object over its parent with margins (left, bottom, right, top).
    void Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void Anchor(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);

  private:
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void Doom();
    // Dooms each object of a list (an object's children, a world's roots), sparing those that survive scene
    // loads when asked. The components' OnDisable and OnDestroy may add, move or reorder objects meanwhile,
    // so the list is walked by index, again until none of it is left to doom.
    static void DoomEach(std::vector<std::unique_ptr<SceneObject>>& list, bool spareSurvivors = false);
    void ActivationChanged(bool nowActive);
    void AwakeComponents();
    Rect ParentRect() const;
    void ReapDead();

  public:
    void SetRootRect(Rect r) { rootRect_ = r; }

  private:
    World* world_;
    std::string name_;
    std::vector<std::string> tags_;
    bool active_ = true;
    bool survives_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // For an object at the top of the tree: x, y is where its pivot stands, w, h its size.
    Rect rootRect_{};
};

}  // namespace engine
