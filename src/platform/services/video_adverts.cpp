/*
 * Runs a timed clip on a worker thread. Show moves the state from Idle to Playing and starts Run,
 * which sleeps on the condition variable until the deadline or Close, then changes the state and
 * reports. One mutex guards the state, flags, deadline and callback. Outcomes are delivered on the
 * clip's thread with that mutex released.
 */
#include "platform/services/video_adverts.h"

#include <spdlog/spdlog.h>

namespace platform {

using Clock = std::chrono::steady_clock;

VideoAdverts::VideoAdverts(std::chrono::milliseconds duration) : duration_(duration) {}

VideoAdverts::~VideoAdverts() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that Run cannot test its wait condition, miss the change and then
        // sleep through the notify.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void VideoAdverts::Initialize(const std::string& appKey, std::function<void(Outcome)> report) {
    std::lock_guard lock(mutex_);
    report_ = std::move(report);
}

void VideoAdverts::Show() {
    std::unique_lock lock(mutex_);
    if (state_ != State::Idle || stopping_) {
        spdlog::debug("rewarded video already showing");
        return;
    }
    // The previous clip's thread has reported its last outcome by now; it only has to end.
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id()) {
            spdlog::warn("rewarded video: Show from its own report is ignored");
            return;
        }
        // Idle is set before Closed is reported, so the old thread may still need the mutex in
        // Report; joining while holding it would deadlock. Another caller can get in during the
        // gap, hence the second state check.
        lock.unlock();
        thread_.join();
        lock.lock();
        if (state_ != State::Idle || stopping_) return;
    }
    state_ = State::Playing;
    closeAsked_ = false;
    deadline_ = Clock::now() + duration_;
    thread_ = std::thread([this, deadline = deadline_] { Run(deadline); });
}

void VideoAdverts::Close() {
    {
        std::lock_guard lock(mutex_);
        if (state_ == State::Idle) return;
        closeAsked_ = true;
    }
    wake_.notify_all();
}

VideoAdverts::State VideoAdverts::CurrentState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

double VideoAdverts::Remaining() const {
    std::lock_guard lock(mutex_);
    switch (state_) {
        case State::Idle:
            return std::chrono::duration<double>(duration_).count();
        case State::Watched:
            return 0;
        case State::Playing:
            break;
    }
    return std::max(0.0, std::chrono::duration<double>(deadline_ - Clock::now()).count());
}

void VideoAdverts::Run(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The countdown: ends at the deadline, or earlier when the clip is closed or the port goes away.
    bool interrupted = wake_.wait_until(lock, deadline, [this] { return closeAsked_ || stopping_; });
    if (stopping_) return;
    // False means the time ran out with no close asked for. A close that arrives just before the
    // thread wakes at the deadline still counts as early.
    if (!interrupted) {
        state_ = State::Watched;
        lock.unlock();
        Report(Outcome::Finished);
        lock.lock();
        // A Close made while Finished is being reported leaves closeAsked_ set, so this wait
        // returns at once.
        wake_.wait(lock, [this] { return closeAsked_ || stopping_; });
        if (stopping_) return;
    }
    state_ = State::Idle;
    closeAsked_ = false;
    lock.unlock();
    Report(Outcome::Closed);
}

void VideoAdverts::Report(Outcome outcome) {
    std::function<void(Outcome)> report;
    {
        std::lock_guard lock(mutex_);
        report = report_;
    }
    if (report) report(outcome);
}

}  // namespace platform
