#pragma once
// What the in-game exit and restart buttons need from the player's between-scene state: which menu panel to
// reopen, whether the game was a network one, and which scene the game runs in. The player's profile
// service implements it; the buttons find it among the resident services.

#include <string>

#include "core/global.h"
#include "core/global_component.h"
#include "engine/scene_object.h"

namespace tarvik {

enum class MenuPanel { SingleSelect, OtherGames, NetworkSelect };

class SceneRoutes {
  public:
    virtual ~SceneRoutes() = default;
    // Sets the matching autoShow flag, so the main menu reopens that panel.
    virtual void ReopenOnMenu(MenuPanel panel) = 0;
    virtual bool IsNetwork() const = 0;
    virtual void SetNetwork(bool on) = 0;
    // The scene of the game being played ("SinglePlayer", "2048", …).
    virtual std::string GameTypeScene() const = 0;
    // The report that a new single-player game starts (the restart of a card game begins one).
    virtual void ReportSingleGameStart() = 0;
};

namespace detail {
template <class T>
T* FindComponent(const engine::SceneObject& object) {
    for (auto& c : object.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    for (auto& child : object.Children())
        if (auto* t = FindComponent<T>(*child)) return t;
    return nullptr;
}
}  // namespace detail

// The first component of the resident services (the tree that holds the registry) that implements T, or null.
template <class T>
T* FindResidentService() {
    auto* global = G::Try();
    if (!global) return nullptr;
    const engine::SceneObject* top = &global->Owner();
    while (top->Parent()) top = top->Parent();
    return detail::FindComponent<T>(*top);
}

}  // namespace tarvik
