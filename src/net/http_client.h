#pragma once
// The single gateway to the server API: builds a method's address, sends its form fields through the HTTP
// port, turns the outcome into one of four statuses, reads the reply's JSON envelope and calls the listener
// on the main thread. It knows nothing of the individual actions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/vexa_behavior.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ports.h"

namespace tarvik {

// Stored values are part of the contract with callers that log or compare them.
enum class RequestStatus : int { OK = 0, NoConnection = 1, ServerNotResponding = 2, BadRequest = 3 };

std::string_view StatusName(RequestStatus status);

// Form fields in insertion order. Setting a field that is already there replaces its value in place.
class RequestData {
  public:
    RequestData() = default;
    RequestData(std::initializer_list<std::pair<std::string, std::string>> fields);
    void Set(const std::string& name, std::string value);
    // Empty text when the field is missing.
    const std::string& Get(const std::string& name) const;
    bool Has(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

struct ResponseData {
    RequestStatus status = RequestStatus::NoConnection;
    int result = 0;                   // 0 when the reply has none
    std::optional<std::string> data;  // none when the reply has none
};

using RequestListener = std::function<void(const ResponseData&)>;

// The parts of a request that can be checked without a world.
namespace http {

// The reply body read as {"result": N, "data": "..."}; the country lookup's "countryCode" counts as the data
// when there is no "data" member. None when the body is not JSON; an empty body gives result 0 and no data.
std::optional<ResponseData> ReadEnvelope(std::string_view body);

// What the port's answer means: the status and, for a success, the envelope. A redirect is not followed and
// is not a success; a success whose body cannot be read is a server that did not answer properly.
ResponseData Interpret(const engine::HttpResponse& response, bool keepTransportError);

// Percent-escapes everything but letters, digits and "-._~".
std::string Escape(std::string_view text);
// name=value pairs joined by "&", escaped, in insertion order.
std::string Query(const RequestData& fields);

// Fields whose values never reach the log: passwords and their digests, table PINs.
bool IsSecretField(std::string_view name);
// The query as it is logged: secret fields left out, nothing escaped.
std::string LoggedQuery(const RequestData& fields);
// A reply body as it is logged: secret members masked, also inside a "data" text that holds JSON. A body
// that is not JSON is logged by its length only, as nothing tells what it holds.
std::string LoggedBody(std::string_view body);

}  // namespace http

class HTTPClient : public VexaBehavior {
  public:
    HTTPClient() = default;
    explicit HTTPClient(std::string apiBase) : host(std::move(apiBase)) {}

    // The API base: scheme, host and a first path segment, ending in "/".
    std::string host = "http://127.0.0.1:8137/tarvik/";
    // The base that the regional routing replaced, to go back to when the proxy fails.
    std::string oldHost;
    int timeoutSeconds = 30;
    bool enableLog = true;
    // The GET transport: the same fields as an escaped query instead of a form body.
    bool useDotNetHttp = false;

    // Sends `method` with its fields. The listener runs once, on the main thread, unless the request could
    // not be started; it does not run when `owner` was given and is gone by then, nor when this client is.
    void SendRequest(const std::string& method, const RequestData& requestData, RequestListener listener,
                     const engine::Component* owner = nullptr);

    // The API address of a method, or the "use_host" + "use_url" override when both are set.
    std::string Address(const std::string& method, const RequestData& requestData) const;

  private:
    void Log(const std::string& what, const std::string& value, const std::string& more = {}) const;
    void Deliver(RequestListener listener, std::optional<engine::Ref<const engine::Component>> owner,
                 ResponseData response);
};

}  // namespace tarvik
