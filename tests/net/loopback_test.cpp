// The HTTP client against a real server on the loopback interface, through a small port that speaks real
// HTTP: the form body, the escaped query and a redirect as they are on the wire.

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <thread>

#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "net/http_client.h"

using namespace tarvik;

namespace {

// Answers each request at once (the loopback server is in the same process) and hands the answer to the
// main thread, as the real port does.
class LoopbackHttp : public engine::HttpPort {
  public:
    explicit LoopbackHttp(int port) : port_(port) {}
    engine::World* world = nullptr;  // set once the world that uses the port is made
    void Send(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) override {
        httplib::Client client("127.0.0.1", port_);
        client.set_follow_location(false);
        const std::string prefix = "http://127.0.0.1:" + std::to_string(port_);
        const std::string path = request.url.substr(prefix.size());
        httplib::Result result{nullptr, httplib::Error::Unknown};
        if (request.method == "POST") {
            httplib::Params params;
            for (const auto& [name, value] : request.fields) params.emplace(name, value);
            result = client.Post(path, params);
        } else {
            result = client.Get(path);
        }
        engine::HttpResponse response;
        if (result) {
            response.code = result->status;
            response.connected = true;
            response.body = result->body;
            response.redirected =
                result->status >= 300 && result->status < 400 && result->has_header("Location");
        } else {
            response.error = httplib::to_string(result.error());
        }
        world->MainThread().Post([done = std::move(done), response] { done(response); });
    }

  private:
    int port_;
};

struct Loopback {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    Loopback() {
        server.Post("/tarvik/user_data.php",
                    [](const httplib::Request& request, httplib::Response& response) {
                        const std::string data = "{\"action\":\"" + request.get_param_value("action") +
                                                 "\",\"name\":\"" + request.get_param_value("name") + "\"}";
                        EnvelopeOf(data, response);
                    });
        server.Get("/tarvik/lobby.php", [](const httplib::Request& request, httplib::Response& response) {
            EnvelopeOf("{\"q\":\"" + request.get_param_value("q") + "\"}", response);
        });
        server.Get("/tarvik/moved.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/tarvik/lobby.php");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~Loopback() {
        server.stop();
        thread.join();
    }
    // The envelope around a data document, its quotes escaped by hand.
    static void EnvelopeOf(const std::string& data, httplib::Response& response) {
        std::string escaped;
        for (char c : data) {
            if (c == '"' || c == '\\') escaped += '\\';
            escaped += c;
        }
        response.set_content("{\"result\":1,\"data\":\"" + escaped + "\"}", "application/json");
    }
};

}  // namespace

TEST(HttpLoopback, FormQueryAndRedirectOverRealHttp) {
    Loopback server;
    ASSERT_GT(server.port, 0);
    engine::headless::HeadlessPorts headless;
    auto ports = headless.Make();
    auto loopback = std::make_shared<LoopbackHttp>(server.port);
    ports.http = loopback;
    engine::World world(ports, 5);
    loopback->world = &world;
    engine::World::Scope scope(world);
    auto& http = world.CreateRoot("Main").Add<HTTPClient>();
    http.host = "http://127.0.0.1:" + std::to_string(server.port) + "/tarvik/";

    std::vector<ResponseData> replies;
    auto keep = [&](const ResponseData& reply) { replies.push_back(reply); };
    http.SendRequest("user_data", {{"action", "getUserData"}, {"name", "Ива & Co=1"}}, keep);
    http.useDotNetHttp = true;
    http.SendRequest("lobby", {{"q", "a&b=c d"}}, keep);
    http.SendRequest("moved", {}, keep);
    world.Step(0.016);  // the port's answers reach the main thread
    world.Step(0.016);  // the client's listeners run

    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].status, RequestStatus::OK);
    EXPECT_EQ(replies[0].result, 1);
    EXPECT_EQ(replies[0].data, R"({"action":"getUserData","name":"Ива & Co=1"})");
    EXPECT_EQ(replies[1].status, RequestStatus::OK);
    EXPECT_EQ(replies[1].data, R"({"q":"a&b=c d"})");
    EXPECT_EQ(replies[2].status, RequestStatus::ServerNotResponding);
}
