#pragma once
// Keyframed animations of an object and its descendants, played by name as states: triggers move between
// states, a clip that ends can lead on to another, and events raised at set times of a clip call listeners.
// Time is the world's game time.

#include <set>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/signal.h"

namespace engine {

// What a track drives. Scale: local x, y; Offset: x, y added to the anchored position the object had when
// first animated; Rotation: degrees in x; Alpha: the object's FadeGroup (added when missing), in x;
// Color: the colour (r, g, b, a) of the object's image or label.
enum class AnimatedProperty { Scale, Offset, Rotation, Alpha, Color };

struct Keyframe {
    float time;
    glm::vec4 value;
};

struct AnimationTrack {
    std::string path;  // "" for the animator's own object, else a descendant by "A/B" path
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<Keyframe> keys;  // in time order
    // Linear between keys, held before the first and after the last.
    glm::vec4 Sample(float time) const;
};

struct AnimationEvent {
    float time;
    std::string name;
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    float length = 0;  // 0: the time of the last key or event
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    float Length() const;
};

class Animator : public Component {
  public:
    // Each clip is a state of the same name; a clip of a name already there replaces it.
    Animator& AddClip(AnimationClip clip);
    const AnimationClip* FindClip(const std::string& name) const;
    // From `from` ("" for any state) to `to` when `trigger` is set; a transition with no trigger is taken
    // when `from`, a clip that does not loop, reaches its end.
    Animator& AddTransition(std::string from, std::string trigger, std::string to);
    // The state played when the animator starts; "" for the first clip added.
    std::string defaultState;
    float speed = 1;

    // Plays a state from its start; an unknown name is logged and changes nothing.
    void Play(const std::string& state);
    // A trigger waits until a transition from the current state takes it (or it is reset).
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger) { triggers_.erase(trigger); }
    bool TriggerSet(const std::string& trigger) const { return triggers_.contains(trigger); }

    const std::string& State() const { return state_; }
    // False once a clip that does not loop has reached its end.
    bool IsPlaying() const { return !state_.empty() && !ended_; }

    // (event name, clip name), raised when a clip's playback passes the event's time.
    Signal<const std::string&, const std::string&> onEvent;

  protected:
    void Start() override;
    void Update() override;

  private:
    struct Transition {
        std::string from, trigger, to;
    };
    struct Rest {
        std::string path;
        Vec2 anchoredPosition;
    };
    bool TakeTransition();
    void Advance(float dt);
    // Raises the events of the current clip with from < time <= to (from <= time at the clip's start);
    // false when a listener changed the state.
    bool RaiseEvents(float from, float to, bool inclusive);
    void Apply(const AnimationClip& clip, float time);
    SceneObject* Target(const std::string& path) const;

    std::vector<AnimationClip> clips_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    std::vector<Rest> rests_;
    std::string state_;
    float time_ = 0;
    bool ended_ = false;
    bool atStart_ = false;
    unsigned generation_ = 0;
};

}  // namespace engine
