// An API reply as the server (or whatever answers in its place) sends it: the envelope read by the wire
// code and by the HTTP client, the client's verdict on the whole answer, and the body as it is logged.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ports.h"
#include "net/http_client.h"
#include "wire/api_envelope.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);

    auto envelope = wire::ReadEnvelope(body);
    if (envelope) {
        // What the server would write for it reads back the same.
        auto again = wire::ReadEnvelope(wire::WriteEnvelope(*envelope));
        if (!again || !(*again == *envelope)) std::abort();
    }
    auto read = tarvik::http::ReadEnvelope(body);
    if (read.has_value() != envelope.has_value()) std::abort();

    engine::HttpResponse response;
    response.connected = flags & 1;
    response.redirected = flags & 2;
    static constexpr long kCodes[] = {0, 200, 204, 301, 302, 400, 404, 500, 502};
    response.code = kCodes[(flags >> 2) % 9];
    response.body = std::string(body);
    auto verdict = tarvik::http::Interpret(response, flags & 64);
    if (verdict.status == tarvik::RequestStatus::OK &&
        (!envelope || response.code < 200 || response.code >= 300))
        std::abort();
    // A body that is not JSON is logged by its length only, never by its bytes.
    auto logged = tarvik::http::LoggedBody(body);
    if (!envelope && logged != "<" + std::to_string(body.size()) + " bytes, not JSON>") std::abort();
    return 0;
}
