#include "server/core/http_front.h"

#include <httplib.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "server/core/api.h"

namespace server {

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

std::string DecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '+') {
            out.push_back(' ');
        } else if (ch == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

void Answer(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, "application/json");
}

}  // namespace

void DecodeForm(const std::string& body, std::map<std::string, std::string, std::less<>>& fields) {
    std::string_view rest = body;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        const std::string name = DecodeComponent(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string{} : DecodeComponent(pair.substr(eq + 1));
        fields.emplace(name, value);
    }
}

struct HttpFront::Impl {
    Api& api;
    httplib::Server http;
    int port = 0;
    std::thread thread;
    std::atomic<bool> finished{false};

    explicit Impl(Api& owner) : api(owner) {}

    void Serve(const httplib::Request& request, httplib::Response& response) {
        Fields fields;
        for (const auto& [name, value] : request.params) fields.emplace(name, value);
        if (request.method == "POST" &&
            request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0)
            DecodeForm(request.body, fields);
        try {
            const Reply reply = api.Handle(request.matches[1].str(), fields);
            Answer(response, reply.status, reply.Body());
        } catch (const std::exception& error) {
            Answer(response, 500, wire::WriteEnvelope({-1, std::nullopt}));
        }
    }
};

HttpFront::HttpFront(Api& api, const std::string& host, std::uint16_t port)
    : impl_(std::make_unique<Impl>(api)) {
    auto& http = impl_->http;
    http.set_payload_max_length(kMaxBody);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    const auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        impl_->Serve(request, response);
    };
    const char* apiPath = R"(/tarvik/([A-Za-z0-9_]+)\.php)";
    http.Post(apiPath, serve);
    http.Get(apiPath, serve);
    const auto country = [this](const httplib::Request&, httplib::Response& response) {
        Answer(response, 200, impl_->api.CountryLookupBody());
    };
    for (const char* path : {"/json/", "/json"}) {
        http.Get(path, country);
        http.Post(path, country);
    }
    if (port == 0) {
        impl_->port = http.bind_to_any_port(host);
        if (impl_->port <= 0) throw std::runtime_error("cannot bind the API to " + host);
    } else {
        if (!http.bind_to_port(host, port))
            throw std::runtime_error("cannot bind the API to " + host + ":" + std::to_string(port));
        impl_->port = port;
    }
}

HttpFront::~HttpFront() {
    Stop();
}

std::uint16_t HttpFront::Port() const {
    return static_cast<std::uint16_t>(impl_->port);
}

void HttpFront::Start() {
    impl_->thread = std::thread([this] {
        impl_->http.listen_after_bind();
        impl_->finished = true;
    });
    // The socket is bound already; wait for the accept loop so that a stop cannot slip in before it.
    while (!impl_->http.is_running() && !impl_->finished) std::this_thread::yield();
}

void HttpFront::Stop() {
    if (!impl_->thread.joinable()) return;
    impl_->http.stop();
    impl_->thread.join();
}

}  // namespace server
