/*
 * Drives the clip's countdown, close button and card animation from one Refresh, run once at Start
 * and then each frame. The time left comes from the bound AdvertClip's function, while the
 * animation follows the clip's own age, so the cards move even when nothing is bound. Closing, by
 * button or by destruction, goes through Close, which calls the port's close function at most
 * once. View objects are looked up by name each time, and a missing one just skips its part.
 */
#include "core/ads/rewarded_clip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/world.h"

namespace tarvik {

void RewardedVideoClip::Bind(const AdvertClip& clip) {
    clip_ = clip;
    bound_ = true;
}

void RewardedVideoClip::Unbind() {
    bound_ = false;
    // Clearing the copy also releases the two functions and whatever they captured.
    clip_ = {};
}

void RewardedVideoClip::Close() {
    if (closeAsked_) return;
    // Set before the call, so a close function that leads back here returns at once.
    closeAsked_ = true;
    if (bound_ && clip_.close) clip_.close();
}

void RewardedVideoClip::Start() {
    if (auto* close = Owner().FindDescendant("Close")) {
        if (auto* button = close->Get<engine::Button>()) {
            engine::Ref<RewardedVideoClip> self(this);
            button->OnTap([self] {
                if (self.Valid()) self->Close();
            });
        }
    }
    // The resting place is read before the first Refresh moves the logo; Refresh then adds the bob
    // to this fixed point, so the offsets do not build up.
    if (auto* logo = Owner().FindDescendant("Logo")) logoHome_ = logo->LocalPosition();
    Refresh();
}

void RewardedVideoClip::Update() {
    age_ += GetWorld().DeltaTime();
    Refresh();
}

void RewardedVideoClip::OnDestroy() {
    // A clip that goes while its video still plays gives the video up, so the port does not wait for ever.
    if (!watched_) Close();
}

void RewardedVideoClip::Refresh() {
    // The lower limit keeps the ring's division below from dividing by zero when the length is
    // zero or negative.
    const double length = std::max(clip_.lengthSeconds, 0.001);
    const double remaining =
        watched_ ? 0.0 : (bound_ && clip_.remaining ? std::max(0.0, clip_.remaining()) : length);
    // Rounds up, so 14.2 seconds left shows 15 and 0 appears only at the end. The tiny subtraction
    // stops a rounding error just above a whole number, such as 5.0000000001, from showing as 6.
    secondsShown_ = static_cast<int>(std::ceil(remaining - 1e-9));
    if (auto* o = Owner().FindDescendant("Countdown")) {
        if (auto* label = o->Get<engine::Label>()) label->SetText(std::to_string(secondsShown_));
        o->SetActive(!watched_ && secondsShown_ > 0);
    }
    if (auto* o = Owner().FindDescendant("Ring")) {
        if (auto* ring = o->Get<engine::Image>())
            ring->fillAmount = static_cast<float>(1.0 - remaining / length);
    }
    // The reward also appears when the countdown reaches 0, without waiting for the agent to call
    // MarkWatched.
    if (auto* o = Owner().FindDescendant("Reward")) o->SetActive(watched_ || secondsShown_ == 0);

    // The clip itself: cards dealt into a breathing fan, the logo floating above them.
    const float t = static_cast<float>(age_);
    if (auto* cards = Owner().FindDescendant("Cards")) {
        const auto count = cards->ChildCount();
        for (std::size_t i = 0; i < count; ++i) {
            auto& card = cards->Child(i);
            // Offsets are centred on the middle card: five cards give -2, -1, 0, 1 and 2.
            const float middle = (static_cast<float>(count) - 1) / 2;
            const float offset = static_cast<float>(i) - middle;
            // Each card arrives in turn, then the fan opens and closes slowly.
            const float arrive = std::clamp((t - 0.25f * static_cast<float>(i)) / 0.6f, 0.0f, 1.0f);
            // Fast at first, then slowing: halfway through its arrival a card has covered 0.75 of
            // the way. The fifth card starts at 1.0 second and settles at 1.6.
            const float ease = 1 - (1 - arrive) * (1 - arrive);
            const float spread = 9 + 4 * std::sin(t * 0.9f);
            card.localRotation = -offset * spread * ease;
            // At ease 0 every card lies at (0, -500). At ease 1 the first of five stands at (-240,
            // -36), so the outer cards sit lower and form an arc.
            card.SetLocalPosition({offset * 120 * ease, (-std::abs(offset) * 18) * ease - 500 * (1 - ease)});
        }
    }
    if (auto* logo = Owner().FindDescendant("Logo")) {
        const float bob = std::sin(t * 1.6f) * 10;
        logo->SetLocalPosition({logoHome_.x, logoHome_.y + bob});
    }
}

}  // namespace tarvik
