/*
 * Builds the bus's trace text; a level-5 PlayerEvent gives the fields "name: NewLevel   level: 5
 * ".
 */
#include "core/events/events_server.h"

namespace tarvik {

std::string EventsServer::TraceLine(const std::string& className, const GameEvent& event) {
    std::string line = "EVENT: " + className + "\n";
    for (const auto& [name, value] : event.TraceFields()) line += name + ": " + value + "   ";
    return line;
}

}  // namespace tarvik
