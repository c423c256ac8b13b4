#pragma once
// The controller of the clip that stands for a rewarded video on this platform: it counts down the time the
// advert port still needs, animates the clip, and hands the close button to the port. Closing before the
// end of the countdown gives up the reward; the port reports that, not the clip.
//
// It works on the objects that the clip's view names: "Countdown" (a label), "Ring" (a filled image),
// "Close" (a button), "Reward" (shown once watched), "Cards" (whose children are dealt in a slow fan) and
// "Logo".

#include <functional>

#include "core/ads/ads_agent.h"
#include "engine/component.h"
#include "engine/geometry.h"

namespace tarvik {

class RewardedVideoClip : public engine::Component {
  public:
    void Bind(const AdvertClip& clip);
    // The port's source goes away: the clip no longer asks it anything.
    void Unbind();
    // The video was watched to its end: the reward is due once the clip is closed.
    void MarkWatched() { watched_ = true; }
    bool Watched() const { return watched_; }
    // What the countdown shows now: whole seconds left, rounded up.
    int SecondsShown() const { return secondsShown_; }
    // The close button.
    void Close();

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Refresh();
    AdvertClip clip_;
    bool bound_ = false;
    bool watched_ = false;
    bool closeAsked_ = false;
    int secondsShown_ = -1;
    double age_ = 0;
    engine::Vec2 logoHome_{0, 0};
};

}  // namespace tarvik
