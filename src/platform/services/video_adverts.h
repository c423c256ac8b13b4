#pragma once
// The rewarded video of the desktop: a clip of the game's own, always at hand. Show starts its countdown
// on a thread of its own; the clip's close button calls Close. Watched to the end and closed, it reports
// Finished then Closed; closed early, only Closed (no reward). The scene that draws the clip reads
// Remaining() for its countdown.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/ports.h"

namespace platform {

class VideoAdverts : public engine::AdvertPort {
  public:
    enum class State { Idle, Playing, Watched };

    explicit VideoAdverts(std::chrono::milliseconds duration = std::chrono::seconds(15));
    VideoAdverts(const VideoAdverts&) = delete;
    VideoAdverts& operator=(const VideoAdverts&) = delete;
    // Stops a clip that is still showing without reporting anything and joins its thread.
    ~VideoAdverts() override;

    void Initialize(const std::string& appKey, std::function<void(Outcome)> report) override;
    bool IsLoaded() override { return true; }
    // Starts the clip; ignored while one is showing.
    void Show() override;
    // The clip's close button: before the end of the countdown the clip is given up without reward.
    void Close();

    State CurrentState() const;
    // Seconds left on the countdown: the full length before it starts, 0 once the clip is watched.
    double Remaining() const;
    std::chrono::milliseconds Duration() const { return duration_; }

  private:
    void Run(std::chrono::steady_clock::time_point deadline);
    void Report(Outcome outcome);

    const std::chrono::milliseconds duration_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    State state_ = State::Idle;
    bool closeAsked_ = false;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    std::function<void(Outcome)> report_;
    std::thread thread_;
};

}  // namespace platform
