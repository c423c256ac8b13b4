/*
 * Runs a coroutine and the routines nested in it as a stack of handles, innermost on top. Step
 * resumes the top until it has to wait, putting a child above its parent and going back to the
 * parent, within the same step, when the child ends. It returns true while something is left to
 * run.
 */
#include "engine/routine.h"

#include <vector>

namespace engine {

void Routine::Destroy() {
    if (handle_) {
        if (handle_.promise().child) handle_.promise().child.destroy();
        handle_.destroy();
        handle_ = {};
    }
}

RoutineRunner::RoutineRunner(Routine routine) {
    auto handle = routine.Release();
    if (handle) stack_.push_back(handle);
}

RoutineRunner::~RoutineRunner() {
    Stop();
}

void RoutineRunner::Stop() {
    // A running coroutine must not destroy its own frame, so a stop asked for from inside it is
    // only noted, and Step carries it out after the resume returns.
    if (resuming_) {
        stopRequested_ = true;
        return;
    }
    while (!stack_.empty()) {
        stack_.back().destroy();
        stack_.pop_back();
    }
}

bool RoutineRunner::Ready(Routine::promise_type& p, double now, long frame) const {
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Time:
            return now >= p.resumeAt;
        case Routine::Wait::Frame:
            // Ready only on a later frame than the one it was armed in, however often Step is
            // called.
            return frame > armedFrame_;
        case Routine::Wait::Predicate:
            return p.until && p.until();
        case Routine::Wait::Child:
            return true;
    }
    return true;
}

void RoutineRunner::Arm(Routine::promise_type& p, double now, long frame) {
    if (p.wait == Routine::Wait::Time) p.resumeAt = now + p.waitSeconds;
    armedFrame_ = frame;
}

bool RoutineRunner::Step(double now, long frame) {
    while (!stack_.empty()) {
        auto top = stack_.back();
        auto& p = top.promise();
        if (p.wait == Routine::Wait::Child && p.child) {
            // The nested routine runs to its first wait at once, within this step.
            stack_.push_back(std::exchange(p.child, {}));
            stack_.back().promise().wait = Routine::Wait::None;
            continue;
        }
        if (!Ready(p, now, frame)) return true;
        p.wait = Routine::Wait::None;
        resuming_ = true;
        top.resume();
        resuming_ = false;
        if (stopRequested_) {
            stopRequested_ = false;
            Stop();
            return false;
        }
        if (p.error) {
            // Copied first, since Stop destroys the frame that holds it. The error ends the whole
            // stack; parents get no chance to catch it.
            auto error = p.error;
            Stop();
            std::rethrow_exception(error);
        }
        if (top.done()) {
            top.destroy();
            stack_.pop_back();
            if (!stack_.empty()) stack_.back().promise().wait = Routine::Wait::None;
            continue;
        }
        Arm(p, now, frame);
        if (p.wait == Routine::Wait::Child) continue;
        return true;
    }
    return false;
}

}  // namespace engine
