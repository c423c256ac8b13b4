/*
 * Runs an HTTPClient on headless ports with scripted responses and checks the reply handed to the
 * listener, the outgoing addresses and fields, and the log. Client holds one world with one
 * HTTPClient, and its Call sends a request, flushes the port and steps the world, in that order,
 * before it looks at the reply. Tests that need another order, such as an owner destroyed before
 * the answer arrives, make those calls themselves. The useDotNetHttp flag picks the transport:
 * POST with form fields when false, GET with an escaped query when true.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "net/http_client.h"

using namespace tarvik;

namespace {

// Declaration order matters: the world is built from ports, and scope from the world. The log sink
// captures this, so the object has to stay where it was built.
struct Client {
    engine::headless::HeadlessPorts ports;
    engine::World world{ports.Make(), 3};
    engine::World::Scope scope{world};
    HTTPClient* http = nullptr;
    std::vector<std::string> log;
    Client() {
        world.logSink = [this](engine::LogLevel, const std::string& line) { log.push_back(line); };
        http = &world.CreateRoot("Main").Add<HTTPClient>();
        world.Step(0.016);
    }
    // Sends one request answered by `response`; the reply the listener saw, if it was called.
    std::optional<ResponseData> Call(engine::HttpResponse response, const RequestData& fields = {}) {
        ports.http->responder = [response](const engine::HttpRequest&) { return response; };
        std::optional<ResponseData> seen;
        // The listener writes into a local by reference, so it has to run before Call returns. A
        // listener that is not called leaves seen empty, which callers tell apart from a reply
        // with a failure status.
        http->SendRequest("user_data", fields, [&](const ResponseData& reply) { seen = reply; });
        ports.http->Flush();
        world.Step(0.016);
        return seen;
    }
    // The newline after each line keeps a search from matching text that spans two log entries.
    std::string Log() const {
        std::string all;
        for (const auto& line : log) all += line + "\n";
        return all;
    }
};

// Sets connected for error codes too: a server that answers 500 was still reached, which must not
// be reported as NoConnection.
engine::HttpResponse Answer(long code, std::string body, bool redirected = false) {
    engine::HttpResponse response;
    response.code = code;
    response.connected = true;
    response.body = std::move(body);
    response.redirected = redirected;
    return response;
}

engine::HttpResponse Unreachable() {
    engine::HttpResponse response;
    response.error = "Could not connect to server";
    return response;
}

}  // namespace

// Holds both transports to one table of answers, so the same response has to give the same status,
// result and data whichever one carried it.
TEST(HttpClient, StatusesOfBothTransports) {
    struct Case {
        const char* what;
        engine::HttpResponse response;
        RequestStatus status;
        int result;
        // An absent value and an empty string are different outcomes: an empty body gives nullopt,
        // while data that is an object gives "".
        std::optional<std::string> data;
    };
    // In the first row data is a JSON string with escaped quotes, so decoding the envelope once
    // yields {"a":1}. A countryCode fills data only when the body has no data of its own,
    // whichever key comes first. In the failure rows result stays 0 and data stays absent even
    // where the body holds "result":1.
    const std::vector<Case> cases{
        {"success", Answer(200, R"({"result":1,"data":"{\"a\":1}"})"), RequestStatus::OK, 1, R"({"a":1})"},
        {"empty success", Answer(200, ""), RequestStatus::OK, 0, std::nullopt},
        {"nested data", Answer(200, R"({"data":{"a":1}})"), RequestStatus::OK, 0, ""},
        {"country after data", Answer(200, R"({"data":"x","countryCode":"RU"})"), RequestStatus::OK, 0, "x"},
        {"country before data", Answer(200, R"({"countryCode":"RU","data":"x"})"), RequestStatus::OK, 0, "x"},
        {"country alone", Answer(200, R"({"countryCode":"RU"})"), RequestStatus::OK, 0, "RU"},
        {"bad request", Answer(400, "{}"), RequestStatus::BadRequest, 0, std::nullopt},
        {"server error", Answer(500, R"({"result":1})"), RequestStatus::ServerNotResponding, 0, std::nullopt},
        {"redirect", Answer(302, R"({"result":1,"data":"x"})", true), RequestStatus::ServerNotResponding, 0,
         std::nullopt},
        {"unreadable success", Answer(200, "<html>oops</html>"), RequestStatus::ServerNotResponding, 0,
         std::nullopt},
    };
    for (bool get : {false, true}) {
        for (const auto& c : cases) {
            // A fresh Client for each of the 20 runs (10 rows, two transports) keeps one case's
            // state out of the next.
            Client f;
            f.http->useDotNetHttp = get;
            auto reply = f.Call(c.response);
            ASSERT_TRUE(reply) << c.what;
            EXPECT_EQ(reply->status, c.status) << c.what << (get ? " GET" : " POST");
            EXPECT_EQ(reply->result, c.result) << c.what;
            EXPECT_EQ(reply->data, c.data) << c.what;
        }
    }
}

TEST(HttpClient, NoConnectionCarriesTheTransportErrorOnlyInTheGetTransport) {
    Client post;
    auto reply = post.Call(Unreachable());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, RequestStatus::NoConnection);
    EXPECT_EQ(reply->data, std::nullopt);
    Client get;
    get.http->useDotNetHttp = true;
    reply = get.Call(Unreachable());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, RequestStatus::NoConnection);
    EXPECT_EQ(reply->data, "Could not connect to server");
}

TEST(HttpClient, AddressesAndTheEscapedQueryOfTheGetTransport) {
    Client f;
    f.http->host = "http://api.test/tarvik/";
    f.http->SendRequest("lobby", {{"action", "x"}}, nullptr);
    f.http->SendRequest("gateway", {{"use_host", "http://geo.test/"}, {"use_url", "json/"}}, nullptr);
    // An empty use_url cancels the override: although use_host is given, the request goes to the
    // ordinary host and script.
    f.http->SendRequest("gateway", {{"use_host", "http://geo.test/"}, {"use_url", ""}}, nullptr);
    f.http->useDotNetHttp = true;
    f.http->SendRequest("user_data", {{"name", "Ива & Co=1"}, {"next", "a+b/?"}}, nullptr);
    // The override fields come in the opposite order here, and the address must not depend on
    // that.
    f.http->SendRequest("gateway", {{"use_url", "json/"}, {"use_host", "http://geo.test/"}}, nullptr);
    const auto& sent = f.ports.http->sent;
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].url, "http://api.test/tarvik/lobby.php");
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[1].url, "http://geo.test/json/");
    EXPECT_EQ(sent[1].fields.size(), 2u);  // the override fields still go with the others
    EXPECT_EQ(sent[2].url, "http://api.test/tarvik/gateway.php");
    EXPECT_EQ(sent[3].method, "GET");
    // Escaping works on UTF-8 bytes, so the first letter of the name becomes %D0%98. A space
    // becomes %20, and a literal plus becomes %2B so that it cannot be read back as a space.
    EXPECT_EQ(sent[3].url,
              "http://api.test/tarvik/user_data.php?name=%D0%98%D0%B2%D0%B0%20%26%20Co%3D1&next=a%2Bb%2F%3F");
    EXPECT_TRUE(sent[3].fields.empty());
    // With an override the GET address carries no query, so the two fields do not show up in it.
    EXPECT_EQ(sent[4].url, "http://geo.test/json/");
}

TEST(HttpClient, SecretsNeverReachTheLog) {
    for (bool get : {false, true}) {
        Client f;
        f.http->useDotNetHttp = get;
        const std::string digest = "5f933566e6a228758725650790720349";
        const std::string reply =
            R"({"result":1,"data":"{\"action\":\"getGameData\",\"game_data\":{\"pin\":\"731\",)"
            R"(\"status\":1},\"password\":\"5f933566e6a228758725650790720349\"}"})";
        auto seen =
            f.Call(Answer(200, reply),
                   {{"action", "loginUser"}, {"email", "a@b.c"}, {"password", digest}, {"pin_code", "731"}});
        ASSERT_TRUE(seen);
        EXPECT_NE(seen->data->find("731"), std::string::npos);  // the listener gets the reply whole
        const std::string all = f.Log();
        // loginUser occurs only in the request and getGameData only in the reply, so these two
        // checks prove that both directions were logged. Without them an empty log would pass the
        // checks below.
        EXPECT_NE(all.find("loginUser"), std::string::npos) << all;
        EXPECT_NE(all.find("getGameData"), std::string::npos) << all;
        EXPECT_EQ(all.find(digest), std::string::npos) << all;
        EXPECT_EQ(all.find("731"), std::string::npos) << all;
    }
}

TEST(HttpClient, ListenersOfGoneOwnersAreNotCalledAndAFailedStartIsDropped) {
    Client f;
    f.ports.http->responder = [](const engine::HttpRequest&) { return Answer(200, "{}"); };
    auto& owner = f.world.CreateRoot("Window").Add<HTTPClient>();
    int calls = 0;
    f.http->SendRequest(
        "user_data", {}, [&](const ResponseData&) { ++calls; }, &owner);
    // The owner sits on its own root, so destroying it leaves the sending client alive. It goes
    // before Flush, while the request is still unanswered.
    owner.Owner().Destroy();
    f.world.Step(0.016);
    f.ports.http->Flush();
    f.world.Step(0.016);
    EXPECT_EQ(calls, 0);

    // This world has no ports at all, so the request cannot start. It shares the calls counter,
    // which must still be 0.
    engine::World portless({}, 1);
    engine::World::Scope scope(portless);
    std::vector<std::string> log;
    portless.logSink = [&](engine::LogLevel, const std::string& line) { log.push_back(line); };
    auto& lonely = portless.CreateRoot("Main").Add<HTTPClient>();
    lonely.SendRequest("user_data", {}, [&](const ResponseData&) { ++calls; });
    portless.Step(0.016);
    EXPECT_EQ(calls, 0);
    ASSERT_FALSE(log.empty());
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(log.back().rfind("!!!!!!!!!!!!!!!!!!!!", 0), 0u);
}
