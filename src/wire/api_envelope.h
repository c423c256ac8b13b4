#pragma once
// The JSON envelope of every API reply: a number "result" and a text "data" that carries a second JSON
// document. The country lookup answers with "countryCode" instead, which reads as the data.

#include <optional>
#include <string>
#include <string_view>

namespace wire {

struct ApiEnvelope {
    int result = 0;                   // 0 when the reply has none
    std::optional<std::string> data;  // none when the reply has none
    bool operator==(const ApiEnvelope&) const = default;
};

// {"result":N,"data":"..."}, the data member left out when there is none.
std::string WriteEnvelope(const ApiEnvelope& envelope);

// {"countryCode":"XX"}: the answer of the country lookup.
std::string WriteCountryReply(std::string_view countryCode);

// Reads a reply body. An empty body gives result 0 and no data; a body that is not JSON gives nothing.
// A "data" member that is not a string gives empty data; "countryCode" fills the data only when no
// "data" member is present, whatever the order of the two.
std::optional<ApiEnvelope> ReadEnvelope(std::string_view body);

}  // namespace wire
