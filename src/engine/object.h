#pragma once
// Lifetime tokens and weak references: everything in a world is owned by its parent, the rest holds Ref<T>.

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Base of every scene object and component: carries the token that weak references watch.
class Object {
  public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    // False once destruction has been requested, before the memory goes at the end of the frame.
    bool IsAlive() const { return *alive_ && !doomed_; }

  protected:
    void MarkDoomed() { doomed_ = true; }

  private:
    template <class T>
    friend class Ref;
    std::shared_ptr<bool> alive_;
    bool doomed_ = false;
};

// A weak reference: tests false once its target is gone (or doomed) and throws when used then.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) alive_ = static_cast<const Object*>(target)->alive_;
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.Raw()), alive_(other.Token()) {}

    explicit operator bool() const { return Valid(); }
    bool Valid() const {
        auto token = alive_.lock();
        return token && *token && !static_cast<const Object*>(target_)->doomed_;
    }
    // Present even when doomed (for end-of-frame clean-up); null once destroyed.
    T* Get() const {
        auto token = alive_.lock();
        return token && *token ? target_ : nullptr;
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    T& Checked() const {
        if (!Valid()) throw std::runtime_error("use of a destroyed object");
        return *target_;
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    T* Raw() const { return target_; }
    std::weak_ptr<bool> Token() const { return alive_; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<bool> alive_;
};

}  // namespace engine
