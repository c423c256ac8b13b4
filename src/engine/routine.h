#pragma once
// Frame-stepped routines as C++20 coroutines: `co_await Seconds{0.5f}`, `co_await NextFrame{}`.
// A routine runs to its first wait when started and dies with the component that runs it.
// Take parameters by value; never make a capturing lambda a coroutine.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct Seconds {
    float value;
};
struct NextFrame {};
// Waits until the predicate holds, tested once a frame.
struct Until {
    std::function<bool()> done;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Time, Frame, Predicate, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0;          // Time: game time at which to resume
        double waitSeconds = 0;       // Time: set by the awaiter, turned into resumeAt by the runner
        std::function<bool()> until;  // Predicate
        Handle child;                 // Child: a nested routine awaited by this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        auto await_transform(Seconds s) {
            wait = Wait::Time;
            waitSeconds = s.value;
            return std::suspend_always{};
        }
        auto await_transform(NextFrame) {
            wait = Wait::Frame;
            return std::suspend_always{};
        }
        auto await_transform(Until u) {
            wait = Wait::Predicate;
            until = std::move(u.done);
            return std::suspend_always{};
        }
        auto await_transform(Routine&& nested) {
            wait = Wait::Child;
            child = nested.Release();
            return std::suspend_always{};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Destroy();
    Handle handle_;
};

// Runs one routine and the routines it awaits; owned by a component's routine list.
class RoutineRunner {
  public:
    explicit RoutineRunner(Routine routine);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Resumes the innermost routine when its wait is over; rethrows an exception it raised.
    // Returns false once the routine has finished.
    bool Step(double now, long frame);
    bool Done() const { return stack_.empty(); }
    void Stop();

  private:
    bool Ready(Routine::promise_type& p, double now, long frame) const;
    void Arm(Routine::promise_type& p, double now, long frame);
    std::vector<Routine::Handle> stack_;
    long armedFrame_ = -1;
    // A routine may end its own component (a window destroyed by the fade it runs): the frames are then
    // destroyed once the resume has returned, never under it.
    bool resuming_ = false;
    bool stopRequested_ = false;
};

}  // namespace engine
