/*
 * Turns a method name and its fields into a POST form or a GET query, hands it to the world's HTTP
 * port and reduces the answer to a status, a result number and an optional text. SendRequest
 * drives the path: Address picks the target, the port's callback posts to the main-thread
 * dispatcher, and there Interpret classifies the answer before Deliver calls the listener. Both
 * asynchronous steps hold a reference to the client and stop once it is gone. The functions in the
 * http namespace use no client state; what they return depends on their arguments alone.
 */
#include "net/http_client.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/log.h"
#include "engine/world.h"
#include "wire/api_envelope.h"

namespace tarvik {

// The return after the switch serves a value outside the four enumerators, such as one cast from
// an int.
std::string_view StatusName(RequestStatus status) {
    switch (status) {
        case RequestStatus::OK:
            return "OK";
        case RequestStatus::NoConnection:
            return "NoConnection";
        case RequestStatus::ServerNotResponding:
            return "ServerNotResponding";
        case RequestStatus::BadRequest:
            return "BadRequest";
    }
    return "Unknown";
}

// Going through Set means a name repeated in the list keeps its first position and takes its last
// value: a=1, b=2, a=3 ends as a=3, b=2.
RequestData::RequestData(std::initializer_list<std::pair<std::string, std::string>> fields) {
    for (const auto& [name, value] : fields) Set(name, value);
}

void RequestData::Set(const std::string& name, std::string value) {
    for (auto& field : fields_) {
        if (field.first == name) {
            field.second = std::move(value);
            return;
        }
    }
    fields_.emplace_back(name, std::move(value));
}

// A missing field and a field stored empty look the same here; Has tells them apart. The reference
// points into the stored fields, so a later Set may change or invalidate it.
const std::string& RequestData::Get(const std::string& name) const {
    static const std::string kEmpty;
    for (const auto& field : fields_) {
        if (field.first == name) return field.second;
    }
    return kEmpty;
}

bool RequestData::Has(const std::string& name) const {
    for (const auto& field : fields_) {
        if (field.first == name) return true;
    }
    return false;
}

namespace http {

std::optional<ResponseData> ReadEnvelope(std::string_view body) {
    auto envelope = wire::ReadEnvelope(body);
    if (!envelope) return std::nullopt;
    return ResponseData{
        .status = RequestStatus::OK, .result = envelope->result, .data = std::move(envelope->data)};
}

// The checks run from transport to content, and the body is parsed only after the earlier ones
// pass. SendRequest sets keepTransportError for GET alone, so a failed GET can hand the port's
// error text to the listener as data, while a failed POST carries no data.
ResponseData Interpret(const engine::HttpResponse& response, bool keepTransportError) {
    ResponseData out;
    // A positive status code counts as an answer even when the port did not report a connection.
    const bool answered = response.connected || response.code > 0;
    if (!answered) {
        out.status = RequestStatus::NoConnection;
        if (keepTransportError && !response.error.empty()) out.data = response.error;
        return out;
    }
    const bool redirect = response.redirected || (response.code >= 300 && response.code < 400);
    if (response.code == 400 && !redirect) {
        out.status = RequestStatus::BadRequest;
        return out;
    }
    // A redirect is never followed, so its body is not the reply; a transfer cut short (its error text set
    // after an answer began) left no whole body either.
    if (redirect || response.code < 200 || response.code >= 300 || !response.error.empty()) {
        out.status = RequestStatus::ServerNotResponding;
        return out;
    }
    auto envelope = ReadEnvelope(response.body);
    if (!envelope) {
        out.status = RequestStatus::ServerNotResponding;
        return out;
    }
    return *envelope;
}

std::string Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type keeps bytes above 127 positive, so the shift below yields a table index
    // from 0 to 15. Multi-byte characters are escaped byte by byte: the UTF-8 bytes C3 A9 become
    // "%C3%A9".
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: "/" is 0x2F, which gives "2" and "F", so
            // "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Query(const RequestData& fields) {
    std::string out;
    for (const auto& [name, value] : fields.Fields()) {
        if (!out.empty()) out += '&';
        out += Escape(name) + "=" + Escape(value);
    }
    return out;
}

// Letter case is ignored for ASCII. "password" matches anywhere in the name, so "oldPasswordHash"
// is secret, while the short names must match whole: "PIN" is secret, "spin" is not.
bool IsSecretField(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find("password") != std::string::npos || lower == "pin" || lower == "pin_code" ||
           lower == "pincode" || lower == "pass";
}

std::string LoggedQuery(const RequestData& fields) {
    std::string out;
    for (const auto& [name, value] : fields.Fields()) {
        // Skipping before the separator is added keeps a stray "&" out of the text, even when the
        // first field is the secret one.
        if (IsSecretField(name)) continue;
        if (!out.empty()) out += '&';
        out += name + "=" + value;
    }
    return out;
}

namespace {

// Rewrites the tree in place. The depth counts levels of nesting and also texts parsed as
// documents of their own, so the recursion is bounded even when texts hold further texts.
void Mask(nlohmann::ordered_json& node, int depth) {
    if (depth > 8) return;
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            // The whole value is replaced whatever its type, so a number, an array or an object
            // under a secret name also becomes the text "***".
            if (IsSecretField(key)) {
                value = "***";
            } else {
                Mask(value, depth + 1);
            }
        }
    } else if (node.is_array()) {
        for (auto& value : node) Mask(value, depth + 1);
    } else if (node.is_string()) {
        // "data" carries a second document as a text; its secrets are masked as well.
        const auto& text = node.get_ref<const std::string&>();
        if (text.empty() || (text.front() != '{' && text.front() != '[')) return;
        // With the last argument false, malformed text gives a discarded value instead of an
        // exception, and the original text is then kept.
        auto inner = nlohmann::ordered_json::parse(text, nullptr, false);
        if (inner.is_discarded()) return;
        Mask(inner, depth + 1);
        // The inner document is written back without its original spacing, so the logged text may
        // differ in layout from what was received.
        node = inner.dump();
    }
}

}  // namespace

std::string LoggedBody(std::string_view body) {
    if (body.empty()) return {};
    auto doc = nlohmann::ordered_json::parse(body, nullptr, false);
    if (doc.is_discarded()) return "<" + std::to_string(body.size()) + " bytes, not JSON>";
    Mask(doc, 0);
    return doc.dump();
}

}  // namespace http

// Both override fields must be non-empty; with only one of them the normal address is used. An
// override is joined as it stands, without the ".php" ending.
std::string HTTPClient::Address(const std::string& method, const RequestData& requestData) const {
    const auto& useHost = requestData.Get("use_host");
    const auto& useUrl = requestData.Get("use_url");
    if (!useHost.empty() && !useUrl.empty()) return useHost + useUrl;
    return host + method + ".php";
}

void HTTPClient::Log(const std::string& what, const std::string& value, const std::string& more) const {
    if (!enableLog) return;
    engine::Debug("[HTTPClient] {} {}{}{}", what, value, more.empty() ? "" : " ", more);
}

void HTTPClient::SendRequest(const std::string& method, const RequestData& requestData,
                             RequestListener listener, const engine::Component* owner) {
    try {
        auto port = GetWorld().GetPorts().http;
        // Thrown to the handler at the end of this function, which logs it; the listener is not
        // called.
        if (!port) throw std::runtime_error("no HTTP port");
        // Keeps two cases apart that Deliver treats differently: no owner was given, or the given
        // owner has since gone.
        std::optional<engine::Ref<const engine::Component>> ownerRef;
        if (owner) ownerRef = engine::Ref<const engine::Component>(owner);

        const bool overridden = Address(method, requestData) != host + method + ".php";
        engine::HttpRequest request;
        request.timeoutSeconds = static_cast<float>(timeoutSeconds);
        const bool get = useDotNetHttp;
        if (get) {
            Log("REQUEST SENT:", host + method, http::LoggedQuery(requestData));
            request.method = "GET";
            request.url = Address(method, requestData);
            std::string loggedUrl = request.url;
            // An overridden GET address is used exactly as given, so the fields are not appended
            // to it as a query.
            if (!overridden) {
                const std::string query = http::Query(requestData);
                request.url += "?" + query;
                // The logged address is built separately because the real one contains the secret
                // fields.
                loggedUrl += "?" + http::LoggedQuery(requestData);
            }
            Log("URI:", loggedUrl);
        } else {
            Log("REQUEST:", host + method + ".php", http::LoggedQuery(requestData));
            request.method = "POST";
            request.url = Address(method, requestData);
            request.fields = requestData.Fields();
            Log("URI:", request.url);
        }
        engine::Ref<HTTPClient> self(this);
        // The transport flag is captured by value, so changing useDotNetHttp while a request is
        // under way does not alter how its reply is read.
        port->Send(std::move(request),
                   [self, get, listener = std::move(listener),
                    ownerRef = std::move(ownerRef)](engine::HttpResponse response) mutable {
                       auto* client = self.Get();
                       if (!client || !self) return;
                       // The port answers on the main thread already, or from a flush outside a frame; going
                       // through the dispatcher makes the listener run inside a frame, where a failure ends
                       // only its own step.
                       client->GetWorld().MainThread().Post([self, get, listener = std::move(listener),
                                                             ownerRef = std::move(ownerRef),
                                                             response = std::move(response)]() mutable {
                           // Checked again because the client may be destroyed between the port's
                           // answer and the run of this posted step.
                           if (!self) return;
                           ResponseData reply = http::Interpret(response, get);
                           if (get) {
                               self->Log("REQUEST RESPONSE:", std::string(StatusName(reply.status)),
                                         http::LoggedBody(response.body));
                           } else {
                               self->Log("REQUEST RESPONSE:", std::to_string(response.code),
                                         response.error + (response.error.empty() ? "" : " ") +
                                             http::LoggedBody(response.body));
                           }
                           self->Deliver(std::move(listener), std::move(ownerRef), std::move(reply));
                       });
                   });
    } catch (const std::exception& error) {
        engine::Error("!!!!!!!!!!!!!!!!!!!! {}", error.what());
    }
}

void HTTPClient::Deliver(RequestListener listener, std::optional<engine::Ref<const engine::Component>> owner,
                         ResponseData response) {
    // An absent owner lets the call through; an owner that was given but is gone drops the reply.
    if (owner && !*owner) return;
    // Calling an empty std::function would throw, so a request may be sent without a listener.
    if (listener) listener(response);
}

}  // namespace tarvik
