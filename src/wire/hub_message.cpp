/*
 * Converts hub messages to and from compact JSON with short member names. Reading is all or
 * nothing: one known member of the wrong type rejects the whole message, so a caller never gets a
 * half-filled one.
 */
#include "wire/hub_message.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "wire/json_members.h"

namespace wire {

std::string ToJson(const HubMessage& message) {
    nlohmann::ordered_json out;
    out["a"] = message.action;
    out["m"] = message.message;
    out["o"] = message.owner;
    out["h"] = message.host;
    out["gi"] = message.gameId;
    return out.dump();
}

std::optional<HubMessage> HubMessageFromJson(std::string_view json) {
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    // A failed parse yields a discarded value, which is not an object either, so this one test
    // covers both cases.
    if (!doc.is_object()) return std::nullopt;
    HubMessage message;
    // Drops the "test" default, so a text without "h" reads as an empty host.
    message.host.clear();
    // Returns false only for a member that is present with a non-string value; a missing one
    // leaves its target untouched and counts as success.
    const auto text = [&](const char* key, std::string& into) {
        const auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (!it->is_string()) return false;
        into = it->get<std::string>();
        return true;
    };
    if (!text("a", message.action) || !text("m", message.message) || !text("o", message.owner) ||
        !text("h", message.host))
        return std::nullopt;
    // The integer check comes first because AsInteger alone would also take 5.0 or "5"; here
    // either one rejects the message, as does 2147483648, one past the 32-bit range.
    if (const auto it = doc.find("gi"); it != doc.end()) {
        // An unsigned number beyond the signed range would wrap into it; AsInteger refuses it.
        const auto value = it->is_number_integer() ? AsInteger(*it) : std::nullopt;
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        message.gameId = static_cast<std::int32_t>(*value);
    }
    return message;
}

}  // namespace wire
