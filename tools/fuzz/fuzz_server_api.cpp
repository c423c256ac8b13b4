// Requests to the stand-in API as anyone on the network may send them: a method and form fields, one
// "name=value" a line. The API answers 200 or 400 and never throws; one database serves every input, so
// state built by one request meets the next.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "server/core/api.h"
#include "server/core/store.h"

namespace {

struct Server {
    server::Store store{":memory:"};
    std::int64_t now = 1767000000;
    server::Api api{store, server::ApiOptions{.node = "127.0.0.1",
                                              .clock = [this] { return now; },
                                              .passwordCost = server::PasswordCost::Minimal}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Server* server = new Server;  // one for the whole run, as a real server lives
    if (size == 0) return 0;
    static constexpr const char* kMethods[] = {"user_data", "lobby", "game_stats", "feedback", "nothing", ""};
    std::string_view method = kMethods[data[0] % 6];
    server->now += data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    server::Fields fields;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        auto eq = line.find('=');
        fields.emplace(std::string(line.substr(0, eq)),
                       eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1)));
    }
    server::Reply reply = server->api.Handle(method, fields);  // an exception here ends the run as a fault
    if (reply.status != 200 && reply.status != 400) std::abort();
    return 0;
}
