#pragma once
// The rewarded-video agent: asks the advert port for a video and reports its outcome on the main thread.
// The port reports from a thread of its own; each report only goes into a queue that is safe between
// threads, and the agent takes what the queue holds at the start of each frame's update, in order.
// `SpareAdsAgent` is a second agent that nothing calls, and `AnalyticsStarter` starts the analytics port.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ports.h"
#include "engine/signal.h"

namespace tarvik {

// What the advertising service reports.
enum class RewardVideoStatus : int {
    NoStatus = 0,
    Loaded = 1,
    FailedToLoad = 2,
    ShowFailed = 3,
    Shown = 4,
    Clicked = 5,
    Closed = 6,
    Finished = 7,
    Expired = 8,
};
std::string_view StatusName(RewardVideoStatus status);
RewardVideoStatus StatusOf(engine::AdvertPort::Outcome outcome);

// What the agent's listeners hear: a video watched to its end (the reward is due), or one that ended without
// a reward (closed, failed to load or show, or expired).
enum class AdsStatus : int {
    RewardVideoFinished = 1,
    RewardVideoClosed = 2,
};

// First in, first out; Push and Take may be called from different threads.
class StatusQueue {
  public:
    void Push(RewardVideoStatus status);
    std::size_t Size() const;
    RewardVideoStatus Take();  // NoStatus when empty

  private:
    mutable std::mutex mutex_;
    std::deque<RewardVideoStatus> items_;
};

// How the clip that stands for a video on this platform is shown: the template opened over the scene while
// the video plays, the time left on its countdown and its close button. None: the port shows its own.
struct AdvertClip {
    std::string templatePath;
    double lengthSeconds = 15;
    std::function<double()> remaining;
    std::function<void()> close;
};

class AdsAgent : public engine::Component {
  public:
    std::string androidAppKey;
    bool testingMode = false;
    engine::Signal<AdsStatus> OnAdsEvent;
    AdvertClip clip;

    // Logs whether a video is ready and asks the port to show one in either case; the outcome comes later
    // through OnAdsEvent.
    void ShowRewardedVideo();
    // The service's callbacks: any thread.
    void Report(RewardVideoStatus status) { queue_->Push(status); }
    // The clip shown now, if any.
    engine::SceneObject* ClipObject() const;

  protected:
    void Start() override;
    void Update() override;

  private:
    void OpenClip();
    void CloseClip();
    std::shared_ptr<StatusQueue> queue_ = std::make_shared<StatusQueue>();
    engine::Ref<engine::SceneObject> clipObject_;
};

class SpareAdsAgent : public engine::Component {};

// Starts the analytics port: its dependency check, then collection on when the check passes. The port may
// answer on any thread; the answer is handled on the main thread.
class AnalyticsStarter : public engine::Component {
  public:
    bool collecting = false;

  protected:
    void Start() override;
};

}  // namespace tarvik
