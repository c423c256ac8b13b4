#pragma once
// The typed publish/subscribe bus: one channel per event class, served by an EventHost<T> component on the
// bus's own object. Publishing calls every subscriber at once, in the publisher's step, in subscription
// order.

#include <exception>
#include <stdexcept>
#include <string>

#include "core/base/type_name.h"
#include "core/events/game_events.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/signal.h"

namespace tarvik {

class EventsServerException : public std::runtime_error {
  public:
    EventsServerException() : std::runtime_error("EventsServerException") {}
    explicit EventsServerException(const std::string& message) : std::runtime_error(message) {}
    EventsServerException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), innerException(std::move(inner)) {}
    std::exception_ptr innerException;
};

// What every host shares: who publishes its event (it must be named) and the check made on creation.
class EventHostBase : public engine::Component {
  public:
    explicit EventHostBase(std::string invokerName) : invoker(std::move(invokerName)) {}
    // Names who publishes this event; the bus only requires that it is set.
    std::string invoker;

  protected:
    virtual std::string EventClassName() const = 0;
    void Awake() override {
        if (invoker.empty())
            throw EventsServerException("Invoker is not defined for event '" + EventClassName() + "'");
    }
};

template <class T>
class EventHost : public EventHostBase {
  public:
    explicit EventHost(std::string invokerName = {}) : EventHostBase(std::move(invokerName)) {}
    using Listeners = engine::Signal<const T&>;
    Listeners listeners;

  protected:
    std::string EventClassName() const override { return TypeName<T>(); }
};

class PlayerEventHost : public EventHost<PlayerEvent> {
  public:
    using EventHost<PlayerEvent>::EventHost;
};
class TestEventHost : public EventHost<TestEvent> {
  public:
    using EventHost<TestEvent>::EventHost;
};

class EventsServer : public engine::Component {
  public:
    using Token = std::uint64_t;
    // Writes every publication to the debug log.
    bool debugTrace = false;

    // Returns the token that RemoveListener takes.
    template <class T>
    Token AddListener(std::function<void(const T&)> listener) {
        return Host<T>().listeners.Add(std::move(listener));
    }
    // A token that was never handed out changes nothing.
    template <class T>
    void RemoveListener(Token token) {
        Host<T>().listeners.Remove(token);
    }
    template <class T>
    void Invoke(const T& event) {
        auto& host = Host<T>();
        if (debugTrace) engine::Debug("{}", TraceLine(TypeName<T>(), event));
        host.listeners.Invoke(event);
    }

    // "EVENT: " + class + "\n" + each field as "name: value   ".
    static std::string TraceLine(const std::string& className, const GameEvent& event);

  private:
    template <class T>
    EventHost<T>& Host() {
        auto* host = Owner().Get<EventHost<T>>();
        if (!host) throw EventsServerException("Event host of " + TypeName<T>() + " is not detected");
        return *host;
    }
};

// A list of listeners that take one string (the card table's actions, the hub client's system messages).
class StringEvent {
  public:
    using Token = std::uint64_t;
    Token AddListener(std::function<void(const std::string&)> listener) {
        return signal_.Add(std::move(listener));
    }
    void RemoveListener(Token token) { signal_.Remove(token); }
    void Invoke(const std::string& text) { signal_.Invoke(text); }

  private:
    engine::Signal<const std::string&> signal_;
};

}  // namespace tarvik
