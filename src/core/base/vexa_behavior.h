#pragma once
// The component bases of the interface: VexaBehavior gives a component its descendants by name, typed child
// look-ups that fail with a clear message, sizes, a tagged debug line and delayed actions; VexaObject adds
// cached getters of the usual interface components of its own object.

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/base/type_name.h"
#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_object.h"

namespace engine {
class FadeGroup;
class Image;
class Label;
class Button;
class Mask;
class Animator;
}  // namespace engine

namespace tarvik {

class VexaObject;
class ScrollTable;
class SpritesCollection;

// The failure of a child look-up by name.
class MissingChildError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// Every descendant of a root by name; when names repeat, the one visited last (depth first, each parent
// before its children) stays. The root itself is not in the map.
template <class V>
class NamedDescendants {
  public:
    engine::Ref<engine::SceneObject> transform;

    // The entry under a name; a name that is not there fails as a missing key does.
    V& at(const std::string& name) const {
        auto it = map_.find(name);
        if (it == map_.end() || !it->second)
            throw MissingChildError("The given key '" + name + "' was not present");
        return *it->second;
    }
    V* Find(const std::string& name) const {
        auto it = map_.find(name);
        return it == map_.end() || !it->second ? nullptr : it->second.Get();
    }
    bool contains(const std::string& name) const { return map_.contains(name); }
    std::size_t size() const { return map_.size(); }

  protected:
    std::map<std::string, engine::Ref<V>> map_;
};

class VexaBehavior : public engine::Component {
  public:
    // Descendant objects by name, built when first asked for; objects added later come in with Update().
    class Children : public NamedDescendants<engine::SceneObject> {
      public:
        explicit Children(engine::SceneObject& root);
        // Walks the descendants again, adding and overwriting; entries of objects that went stay.
        void Update();

      private:
        void Walk(engine::SceneObject& parent);
    };

    // The VexaObject on the same object, looked up once.
    VexaObject* vexaObject();
    Children& children();

    engine::Vec3 size() const { return GetSize(&Owner()); }
    engine::Vec3 GetSize() const { return GetSize(&Owner()); }
    // (width, height, 0) of the object's rectangle; (0, 0, 0) for no object.
    static engine::Vec3 GetSize(const engine::SceneObject* object);

    // The descendant under this name in children(); a missing name fails as a missing key does.
    engine::SceneObject& GetChild(const std::string& name);
    // The first descendant of parent with this name, each child before its own descendants; null when none.
    static engine::SceneObject* GetChild(const std::string& name, const engine::SceneObject* parent);

    template <class T>
    T* GetChild() {
        return GetChild<T>(TypeName<T>());
    }
    template <class T>
    T* GetChild(const std::string& name) {
        auto* found = children().Find(name);
        if (!found) throw std::runtime_error("No child with name '" + name + "'");
        return found->Get<T>();
    }
    template <class T>
    static T* GetChild(const std::string& name, const engine::SceneObject* parent) {
        auto* found = GetChild(name, parent);
        if (!found) throw std::runtime_error("No child with name '" + name + "'");
        return found->Get<T>();
    }

    // The descendant's VexaObject, added when it has none; null when there is no such descendant.
    VexaObject* GetVexaChild(const std::string& name);
    static VexaObject* GetVexaChild(const std::string& name, engine::SceneObject* parent);
    static VexaObject* GetVexaChild(const std::string& name, VexaObject* parent);

    // One debug line: "<b>" + object name + "</b>: " + the arguments joined with ", " (a missing one as
    // "null").
    template <class... A>
    void print(const A&... args) const {
        std::string line = "<b>" + Owner().Name() + "</b>: ";
        bool first = true;
        ((line += (first ? "" : ", ") + PrintText(args), first = false), ...);
        engine::Debug("{}", line);
    }

    // A routine, not yet started, that waits seconds of game time and then runs the action once.
    static engine::Routine Perform(float seconds, std::function<void()> action);
    // Starts Perform on this component: the action is lost when the routine is stopped or the object goes.
    RoutineHandle PerformWithDelay(float delay, std::function<void()> action);

  protected:
    template <class T>
    static std::string PrintText(const T& value) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return "null";
        } else if constexpr (std::is_pointer_v<T>) {
            if (!value) return "null";
            return PrintText(*value);
        } else if constexpr (requires {
                                 value.has_value();
                                 *value;
                             }) {
            return value.has_value() ? PrintText(*value) : "null";
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            return fmt::format("{}", value);
        }
    }

  private:
    engine::Ref<VexaObject> vexaObject_;
    std::optional<Children> children_;
};

class VexaObject : public VexaBehavior {
  public:
    // Descendants by name as VexaObjects; building it gives every descendant one.
    class VexaChildren : public NamedDescendants<VexaObject> {
      public:
        explicit VexaChildren(engine::SceneObject& root);
        void Update();

      private:
        void Walk(engine::SceneObject& parent);
    };

    VexaChildren& children();

    // The object's anchored rectangle.
    engine::RectLayout& layoutRect() { return Owner().layout; }
    engine::Rect rect() const { return Owner().LocalRect(); }
    // Components of this very object, or null; a found one is remembered while it lives.
    engine::FadeGroup* fadeGroup();
    engine::Image* image();
    engine::Label* label();
    engine::Button* button();
    engine::Mask* mask();
    // The object's animator: its clips are played as named states (a button's are in button_animations.h).
    engine::Animator* animation() { return animator(); }
    engine::Animator* animator();
    ScrollTable* scrollTable();
    SpritesCollection* spritesCollection();

  private:
    std::optional<VexaChildren> vexaChildren_;
    engine::Ref<engine::FadeGroup> fadeGroup_;
    engine::Ref<engine::Image> image_;
    engine::Ref<engine::Label> label_;
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Mask> mask_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<ScrollTable> scrollTable_;
    engine::Ref<SpritesCollection> sprites_;
};

}  // namespace tarvik
