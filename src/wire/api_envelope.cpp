/*
 * Turns reply envelopes into JSON text and back. Writing goes through ordered_json, so members
 * appear in the order they are assigned. Reading makes one pass over the top-level members and
 * folds two reply shapes into one ApiEnvelope, so callers find a country code where they would
 * find ordinary data.
 */
#include "wire/api_envelope.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace wire {

std::string WriteEnvelope(const ApiEnvelope& envelope) {
    nlohmann::ordered_json out;
    out["result"] = envelope.result;
    // Absent data leaves the member out, while present but empty text is still written as
    // "data":"", so the two stay distinct.
    if (envelope.data) out["data"] = *envelope.data;
    return out.dump();
}

std::string WriteCountryReply(std::string_view countryCode) {
    nlohmann::ordered_json out;
    out["countryCode"] = countryCode;
    return out.dump();
}

std::optional<ApiEnvelope> ReadEnvelope(std::string_view body) {
    // A blank body must be caught before the parser, which would reject it and turn an empty reply
    // into a failure.
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return ApiEnvelope{};
    const auto doc = nlohmann::ordered_json::parse(body, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    ApiEnvelope envelope;
    // Valid JSON of another shape, such as [1], counts as a reply without members, not as a parse
    // failure.
    if (!doc.is_object()) return envelope;
    bool haveData = false;
    for (const auto& [key, value] : doc.items()) {
        if (key == "result") {
            if (value.is_number_integer()) {
                const auto number = value.get<long long>();
                if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                    envelope.result = static_cast<int>(number);
            }
        } else if (key == "data") {
            // A string gives its text, a number or a truth value the way JSON writes it; a nested
            // document, or null, gives empty text.
            if (value.is_string())
                envelope.data = value.get<std::string>();
            else if (value.is_number() || value.is_boolean())
                envelope.data = value.dump();
            else
                envelope.data = std::string{};
            // Set even when the value was null or nested, so a later "countryCode" cannot replace
            // the empty text. In the other order the data branch simply overwrites:
            // {"countryCode":"DE","data":7} ends with "7".
            haveData = true;
        } else if (key == "countryCode" && !haveData && value.is_string()) {
            envelope.data = value.get<std::string>();
        }
    }
    return envelope;
}

}  // namespace wire
