#pragma once
// A lock handed over in the order it was asked for. Under a crowd of writers a plain mutex lets a late
// comer barge ahead again and again, so a few requests wait far longer than the rest; taking turns
// keeps every wait near the average. Each release wakes only the next in line.

#include <condition_variable>
#include <deque>
#include <mutex>

namespace server {

class TurnLock {
  public:
    void lock() {
        std::unique_lock guard(mutex_);
        if (!held_ && line_.empty()) {
            held_ = true;
            return;
        }
        Waiter waiter;
        line_.push_back(&waiter);
        waiter.wake.wait(guard, [&] { return waiter.granted; });
    }
    void unlock() {
        std::lock_guard guard(mutex_);
        if (line_.empty()) {
            held_ = false;
            return;
        }
        Waiter* next = line_.front();
        line_.pop_front();
        next->granted = true;  // the lock passes to it still held
        next->wake.notify_one();
    }

  private:
    struct Waiter {
        std::condition_variable wake;
        bool granted = false;
    };
    std::mutex mutex_;
    std::deque<Waiter*> line_;
    bool held_ = false;
};

}  // namespace server
