/*
 * Plays keyframed clips as named states. Each Update first tries the waiting triggers, then
 * Advance moves the time, Apply writes the sampled values onto the targets, and RaiseEvents calls
 * listeners for the stretch of time just passed. A listener may start another state from inside
 * that call, so Play raises generation_ and the callers stop when it has changed. Values are
 * written before events are raised, so a listener sees the pose of the new time.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

namespace engine {

glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {0, 0, 0, 0};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above keep next off both ends, so prev exists. Keys 0 at time 0 and 10 at
    // time 2 give k 0.25 and value 2.5 at time 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float k = span > 0 ? (time - prev->time) / span : 1;
    return prev->value + (next->value - prev->value) * k;
}

float AnimationClip::Length() const {
    if (length > 0) return length;
    float end = 0;
    for (auto& track : tracks)
        if (!track.keys.empty()) end = std::max(end, track.keys.back().time);
    for (auto& event : events) end = std::max(end, event.time);
    return end;
}

Animator& Animator::AddClip(AnimationClip clip) {
    auto same = std::find_if(clips_.begin(), clips_.end(), [&](auto& c) { return c.name == clip.name; });
    if (same != clips_.end())
        *same = std::move(clip);
    else
        clips_.push_back(std::move(clip));
    return *this;
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
    for (auto& clip : clips_)
        if (clip.name == name) return &clip;
    return nullptr;
}

Animator& Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
    return *this;
}

void Animator::Play(const std::string& state) {
    const AnimationClip* clip = FindClip(state);
    if (!clip) {
        Warn("{}: no animation state '{}'", Owner().Path(), state);
        return;
    }
    // Counts even a replay of the same state, which comparing names would miss.
    ++generation_;
    state_ = state;
    time_ = 0;
    ended_ = false;
    // Events at time 0 are left to the next Advance, which then includes its starting point.
    atStart_ = true;
    Apply(*clip, 0);
}

void Animator::SetTrigger(const std::string& trigger) {
    triggers_.insert(trigger);
    TakeTransition();
}

bool Animator::TakeTransition() {
    for (auto& t : transitions_) {
        // Transitions without a trigger belong to the end of a clip and are taken in Advance. Of
        // those that fit, the first added wins and uses up its trigger.
        if (t.trigger.empty() || !triggers_.contains(t.trigger)) continue;
        if (!t.from.empty() && t.from != state_) continue;
        triggers_.erase(t.trigger);
        Play(t.to);
        return true;
    }
    return false;
}

void Animator::Start() {
    if (!state_.empty() || clips_.empty()) return;
    Play(defaultState.empty() ? clips_.front().name : defaultState);
}

void Animator::Update() {
    if (state_.empty()) return;
    TakeTransition();
    Advance(GetWorld().DeltaTime() * speed);
}

void Animator::Advance(float dt) {
    const AnimationClip* clip = FindClip(state_);
    if (!clip || ended_ || dt < 0) return;
    unsigned generation = generation_;
    float length = clip->Length();
    float from = time_;
    bool inclusive = std::exchange(atStart_, false);
    if (clip->loop && length > 0) {
        // time_ is not wrapped, so the passes can be counted. With length 2, going from 1.5 to 2.5
        // raises events in 1.5 to 2, then in 0 to 0.5 of the next pass, where lo is 0 and an event
        // at 0 counts again.
        time_ += dt;
        Apply(*clip, std::fmod(time_, length));
        // Each pass through the clip raises its events again.
        for (float cycle = std::floor(from / length) * length; cycle < time_; cycle += length) {
            float lo = std::max(from, cycle) - cycle, hi = std::min(time_, cycle + length) - cycle;
            if (!RaiseEvents(lo, hi, inclusive || lo == 0)) return;
            inclusive = false;
        }
        return;
    }
    time_ = std::min(from + dt, length);
    if (length - time_ < 1e-5f) time_ = length;  // frame times summed in floats fall just short
    Apply(*clip, time_);
    if (!RaiseEvents(from, time_, inclusive) || generation != generation_) return;
    if (time_ < length) return;
    ended_ = true;
    // Only an exact from matches here; "" does not stand for any state. Time left over past the
    // end is dropped, as Play starts at 0.
    for (auto& t : transitions_)
        if (t.trigger.empty() && t.from == state_) {
            Play(t.to);
            return;
        }
}

bool Animator::RaiseEvents(float from, float to, bool inclusive) {
    const AnimationClip* clip = FindClip(state_);
    unsigned generation = generation_;
    std::string clipName = state_;
    auto events = clip->events;  // a listener may replace the clip
    for (auto& e : events) {
        // The start is normally left out because the previous call already covered it: after 0.2
        // to 0.4, an event at 0.4 is not raised again by 0.4 to 0.6.
        bool inside = (inclusive ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        onEvent.Invoke(e.name, clipName);
        if (generation != generation_) return false;
    }
    return true;
}

SceneObject* Animator::Target(const std::string& path) const {
    return path.empty() ? &Owner() : Owner().FindPath(path);
}

void Animator::Apply(const AnimationClip& clip, float time) {
    for (auto& track : clip.tracks) {
        SceneObject* target = Target(track.path);
        if (!target || track.keys.empty()) continue;
        glm::vec4 v = track.Sample(time);
        switch (track.property) {
            case AnimatedProperty::Scale:
                target->localScale = {v.x, v.y, target->localScale.z};
                break;
            case AnimatedProperty::Offset: {
                // The rest position is stored once per path; adding to the current position would
                // pile up each frame. With rest 50 and offset 5 the result stays 55. Anything else
                // that moves the object is overwritten while the track plays.
                auto rest = std::find_if(rests_.begin(), rests_.end(),
                                         [&](const Rest& r) { return r.path == track.path; });
                if (rest == rests_.end()) {
                    rests_.push_back({track.path, target->layout.anchoredPosition});
                    rest = rests_.end() - 1;
                }
                target->layout.anchoredPosition = rest->anchoredPosition + Vec2{v.x, v.y};
                break;
            }
            case AnimatedProperty::Rotation:
                target->localRotation = v.x;
                break;
            case AnimatedProperty::Alpha:
                target->GetOrAdd<FadeGroup>().alpha = v.x;
                break;
            case AnimatedProperty::Color:
                if (auto* graphic = target->Get<Graphic>()) graphic->color = {v.x, v.y, v.z, v.w};
                break;
        }
    }
}

}  // namespace engine
