#pragma once
// The events of the typed bus: GameEvent is the base of every bus event, PlayerEvent the level-up, TestEvent
// one for trying the bus. Each lists its public fields for the bus's trace line.

#include <string>
#include <utility>
#include <vector>

namespace tarvik {

struct GameEvent {
    virtual ~GameEvent() = default;
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The event's own public fields as (name, text), in declaration order.
    virtual Fields TraceFields() const { return {}; }
};

struct PlayerEvent : GameEvent {
    enum class EventName { NewLevel = 0 };
    EventName name = EventName::NewLevel;
    int level = 0;

    PlayerEvent() = default;
    PlayerEvent(EventName n, int l) : name(n), level(l) {}
    Fields TraceFields() const override {
        return {{"name", name == EventName::NewLevel ? "NewLevel" : std::to_string(static_cast<int>(name))},
                {"level", std::to_string(level)}};
    }
};

struct TestEvent : GameEvent {
    std::string phase = "began";
    Fields TraceFields() const override { return {{"phase", phase}}; }
};

}  // namespace tarvik
