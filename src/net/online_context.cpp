/*
 * Asks each root of the world in turn and stops at the first match.
 */
#include "net/online_context.h"

#include "engine/world.h"

namespace tarvik {

OnlineContext* OnlineContext::Find(engine::World& world) {
    for (auto& root : world.Roots())
        if (auto* found = root->GetInChildren<OnlineContext>()) return found;
    return nullptr;
}

}  // namespace tarvik
