#pragma once
// Work handed to the frame loop from other threads; runs at the start of the next frame.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class Dispatcher {
  public:
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    std::vector<std::function<void()>> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(queue_, {});
    }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return queue_.empty();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
