#pragma once
// The envelope around every text published on the hub: action, payload and the sender's owner id.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wire {

struct HubMessage {
    std::string action;         // "a"
    std::string message;        // "m": empty, a number, a card name or an embedded JSON text
    std::string owner;          // "o": the sender's owner id
    std::string host = "test";  // "h"
    std::int32_t gameId = 0;    // "gi"
    bool operator==(const HubMessage&) const = default;
};

// Writes the members in the order a, m, o, h, gi, without spaces.
std::string ToJson(const HubMessage& message);

// Reads members by name; unknown members are ignored and missing ones keep their defaults. Gives
// nothing when the text is not a JSON object or a known member has the wrong type.
std::optional<HubMessage> HubMessageFromJson(std::string_view json);

}  // namespace wire
