/*
 * Turns the advert port's outcomes into listener events and keeps the on-screen clip in step with
 * them. Start gives the port a callback that translates an outcome with StatusOf and pushes it
 * into the shared queue; Update drains that queue, closes or marks the clip, then invokes
 * OnAdsEvent. ShowRewardedVideo opens the clip before it asks the port to show, and a missing port
 * goes through the same queue as a failed show. AnalyticsStarter crosses threads too, but by
 * posting its answer to the world's main thread.
 */
#include "core/ads/ads_agent.h"

#include "core/ads/rewarded_clip.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

// The switch has no default, so a compiler can warn when a new status lacks a name; the return
// after it covers a number outside the enum.
std::string_view StatusName(RewardVideoStatus status) {
    switch (status) {
        case RewardVideoStatus::NoStatus:
            return "NoStatus";
        case RewardVideoStatus::Loaded:
            return "Loaded";
        case RewardVideoStatus::FailedToLoad:
            return "FailedToLoad";
        case RewardVideoStatus::ShowFailed:
            return "ShowFailed";
        case RewardVideoStatus::Shown:
            return "Shown";
        case RewardVideoStatus::Clicked:
            return "Clicked";
        case RewardVideoStatus::Closed:
            return "Closed";
        case RewardVideoStatus::Finished:
            return "Finished";
        case RewardVideoStatus::Expired:
            return "Expired";
    }
    return "Unknown";
}

// The port's outcomes have no counterpart for Loaded, Shown or Clicked, so its callback does not
// produce those. An unlisted outcome becomes NoStatus, which Update skips.
RewardVideoStatus StatusOf(engine::AdvertPort::Outcome outcome) {
    using Outcome = engine::AdvertPort::Outcome;
    switch (outcome) {
        case Outcome::Finished:
            return RewardVideoStatus::Finished;
        case Outcome::Closed:
            return RewardVideoStatus::Closed;
        case Outcome::FailedToLoad:
            return RewardVideoStatus::FailedToLoad;
        case Outcome::FailedToShow:
            return RewardVideoStatus::ShowFailed;
        case Outcome::Expired:
            return RewardVideoStatus::Expired;
    }
    return RewardVideoStatus::NoStatus;
}

void StatusQueue::Push(RewardVideoStatus status) {
    std::lock_guard lock(mutex_);
    items_.push_back(status);
}

// Other threads may push as soon as the lock is released, so the result is a lower bound for a
// single consumer: that many calls to Take will find an item.
std::size_t StatusQueue::Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

RewardVideoStatus StatusQueue::Take() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return RewardVideoStatus::NoStatus;
    auto status = items_.front();
    items_.pop_front();
    return status;
}

void AdsAgent::Start() {
    auto& port = GetWorld().GetPorts().adverts;
    if (!port) {
        engine::Warn("no advert service: rewarded videos end without a reward");
        return;
    }
    engine::Debug("adverts: testing mode {}", testingMode ? "on" : "off");
    // The queue outlives the agent in the port's callback, so a report after the agent is gone is harmless.
    std::weak_ptr<StatusQueue> queue = queue_;
    // The callback captures a weak pointer instead of the agent. Once the agent's shared pointer
    // to the queue is gone, lock() gives null and the report is dropped.
    port->Initialize(androidAppKey, [queue](engine::AdvertPort::Outcome outcome) {
        if (auto q = queue.lock()) q->Push(StatusOf(outcome));
    });
}

void AdsAgent::ShowRewardedVideo() {
    auto& port = GetWorld().GetPorts().adverts;
    bool loaded = port && port->IsLoaded();
    engine::Debug("Rewarded Video Called. Is loaded: {}", loaded ? "True" : "False");
    if (!port) {
        // Listeners are not called from inside this function: the status waits in the queue until
        // an Update takes it and announces RewardVideoClosed, just as for a failure reported by
        // the port.
        Report(RewardVideoStatus::ShowFailed);
        return;
    }
    // A clip that is still open is kept, so a second request does not stack another layer over it.
    if (!ClipObject()) OpenClip();
    port->Show();
}

void AdsAgent::Update() {
    // Only what is queued now; a status that arrives during this step waits for the next frame.
    const std::size_t count = queue_->Size();
    for (std::size_t i = 0; i < count; ++i) {
        const RewardVideoStatus status = queue_->Take();
        if (status == RewardVideoStatus::NoStatus) continue;
        engine::Debug("Rewarded Video status: {}", StatusName(status));
        switch (status) {
            case RewardVideoStatus::FailedToLoad:
            case RewardVideoStatus::ShowFailed:
            case RewardVideoStatus::Closed:
            case RewardVideoStatus::Expired:
                // The clip goes before the event is sent, so a listener that asks for another
                // video at once finds no old clip and gets a new one.
                CloseClip();
                OnAdsEvent.Invoke(AdsStatus::RewardVideoClosed);
                break;
            case RewardVideoStatus::Finished:
                if (auto* o = ClipObject()) {
                    // Finished marks the clip but leaves it open; it is taken down when one of the
                    // four statuses above arrives.
                    if (auto* c = o->GetInChildren<RewardedVideoClip>()) c->MarkWatched();
                }
                OnAdsEvent.Invoke(AdsStatus::RewardVideoFinished);
                break;
            default:
                break;
        }
    }
}

// The reference is checked on each call, so a clip destroyed elsewhere reads as no clip.
engine::SceneObject* AdsAgent::ClipObject() const {
    return clipObject_.Valid() ? clipObject_.Get() : nullptr;
}

void AdsAgent::OpenClip() {
    auto& world = GetWorld();
    // With no template set or registered there is simply no clip; the caller still asks the port
    // to show its video.
    if (clip.templatePath.empty() || !world.HasTemplate(clip.templatePath)) return;
    // Over everything, and kept over a scene load until the video has reported its end.
    auto& layer = world.CreateRoot("RewardedVideo");
    layer.DontDestroyOnLoad();
    auto& view = world.Instantiate(clip.templatePath, layer);
    if (auto* component = view.GetInChildren<RewardedVideoClip>()) component->Bind(clip);
    clipObject_ = &layer;
}

void AdsAgent::CloseClip() {
    if (auto* o = ClipObject()) {
        // Unbinding must come before Destroy: the clip's OnDestroy calls Close when the video was
        // not watched, and a bound clip would then ask the port to close a video that has already
        // ended.
        if (auto* c = o->GetInChildren<RewardedVideoClip>()) c->Unbind();
        o->Destroy();
    }
    clipObject_ = nullptr;
}

void AnalyticsStarter::Start() {
    auto& port = GetWorld().GetPorts().analytics;
    if (!port) return;
    auto& world = GetWorld();
    engine::Ref<AnalyticsStarter> self(this);
    port->CheckDependencies([&world, self](bool ok) {
        // The answer may come on the port's thread; the rest happens in the frame loop.
        world.MainThread().Post([self, ok, &world] {
            // The component may have been destroyed between the request and this posted call, so
            // the reference is tested before any member is touched.
            if (!self.Valid()) return;
            if (!ok) {
                engine::Error("analytics: dependencies unavailable; analytics stays off");
                return;
            }
            engine::Debug("analytics: dependencies available");
            if (auto& p = world.GetPorts().analytics) p->SetCollectionEnabled(true);
            self->collecting = true;
        });
    });
}

}  // namespace tarvik
