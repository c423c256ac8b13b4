/*
 * Sends requests through CurlHttp to a small HTTP server on loopback and checks the responses
 * handed back. CurlHttp does not call the test directly: it passes finished work to the
 * Dispatcher, which queues it in posted_, and the test thread takes it out and runs it. Exchange
 * wraps that round trip for one request. The server's handlers run on other threads and share a
 * counter, an Inbox and a mutex-guarded release flag with the test. Each CurlHttp is local to its
 * test, so it is gone before TearDown stops the server.
 */
#include "platform/net/curl_http.h"

#include <httplib.h>
#include <asio.hpp>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/waiting.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::Inbox;

// A loopback server: /echo tells what it got, /moved redirects to /echo, /hang answers only when the
// test lets it, /status/400 fails.
class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One request per connection, so no server thread stays behind waiting for a second
        // request on an idle connection.
        server_.set_keep_alive_max_count(1);
        auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            ++echoes_;
            // The reply is the request line, the content type and the body, each ended by a
            // newline, then the decoded parameters. httplib keeps those sorted by name, so their
            // order differs from the order sent.
            std::string text = request.method + " " + request.target + "\n" +
                               request.get_header_value("Content-Type") + "\n" + request.body + "\n";
            for (const auto& [name, value] : request.params) text += name + "=" + value + ";";
            response.set_content(text, "text/plain");
        };
        server_.Post("/echo", echo);
        server_.Get("/echo", echo);
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/echo");
            response.set_content("moved", "text/plain");
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            // Tells the test that the request has arrived, before the handler starts to wait.
            hangs_.Push(1);
            std::unique_lock lock(hangMutex_);
            // The flag is checked under the lock, so a release that comes before the wait is not
            // missed. The 10 s limit ends the wait even without one.
            released_.wait_for(lock, 10s, [this] { return release_; });
            response.set_content("late", "text/plain");
        });
        server_.Get("/status/400", [](const httplib::Request&, httplib::Response& response) {
            response.status = 400;
            response.set_content("bad", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    void TearDown() override {
        {
            std::lock_guard lock(hangMutex_);
            // The hanging handler must be let go before the join below, as the listening thread
            // ends only once its handlers have finished.
            release_ = true;
        }
        released_.notify_all();
        server_.stop();
        // Not joinable when SetUp stopped at its port check, before starting the thread.
        if (thread_.joinable()) thread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Sends one request and runs its callback here, as the main thread would.
    engine::HttpResponse Exchange(CurlHttp& http, engine::HttpRequest request) {
        std::optional<engine::HttpResponse> reply;
        http.Send(std::move(request), [&](engine::HttpResponse response) {
            EXPECT_EQ(std::this_thread::get_id(), testThread_);
            reply = std::move(response);
        });
        // Send may only queue the request; the callback has to wait until the posted work is run
        // below.
        EXPECT_FALSE(reply.has_value()) << "the callback ran inside Send";
        auto work = posted_.Next(10s);
        if (!work) {
            ADD_FAILURE() << "no reply within 10 s";
            return {};
        }
        (*work)();
        return reply.value_or(engine::HttpResponse{});
    }

    // Queues the work without running it, so the test decides when, and on which thread, a
    // callback runs.
    CurlHttp::Dispatch Dispatcher() {
        return [this](std::function<void()> work) { posted_.Push(std::move(work)); };
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> echoes_{0};
    std::mutex hangMutex_;
    std::condition_variable released_;
    bool release_ = false;
    Inbox<std::function<void()>> posted_;
    Inbox<int> hangs_;
    std::thread::id testThread_ = std::this_thread::get_id();
};

// Covers characters that must be escaped, a two-byte UTF-8 letter, an empty value, a space in a
// key, and the marks ~._- that must stay as they are.
const std::vector<std::pair<std::string, std::string>> kAwkwardFields = {
    {"name", "a b&c=d"}, {"password", "\xC3\xBC/?%+"}, {"empty", ""}, {"k y", "~._-"}};

TEST_F(HttpTest, PostSendsEscapedFormBody) {
    CurlHttp http(Dispatcher());
    auto response = Exchange(http, {.method = "POST", .url = Url("/echo"), .fields = kAwkwardFields});
    EXPECT_EQ(response.code, 200);
    EXPECT_TRUE(response.connected);
    EXPECT_FALSE(response.redirected);
    EXPECT_EQ(response.error, "");
    // The body keeps the order of the fields and writes a space as %20, not as a plus sign. The
    // last line is the server's decoded view, sorted by name.
    EXPECT_EQ(response.body,
              "POST /echo\napplication/x-www-form-urlencoded\n"
              "name=a%20b%26c%3Dd&password=%C3%BC%2F%3F%25%2B&empty=&k%20y=~._-\n"
              "empty=;k y=~._-;name=a b&c=d;password=\xC3\xBC/?%+;");
}

TEST_F(HttpTest, GetSendsTheSameFieldsAsQuery) {
    CurlHttp http(Dispatcher());
    auto response = Exchange(http, {.method = "GET", .url = Url("/echo"), .fields = kAwkwardFields});
    EXPECT_EQ(response.code, 200);
    // A GET has neither content type nor body, so the three newlines follow each other directly.
    EXPECT_EQ(response.body,
              "GET /echo?name=a%20b%26c%3Dd&password=%C3%BC%2F%3F%25%2B&empty=&k%20y=~._-\n\n\n"
              "empty=;k y=~._-;name=a b&c=d;password=\xC3\xBC/?%+;");

    // The URL already has a query, so the fields must be joined to it with & and not with a second
    // question mark.
    auto joined = Exchange(http, {.method = "GET", .url = Url("/echo?x=1"), .fields = {{"y", "2"}}});
    EXPECT_EQ(joined.body.substr(0, joined.body.find('\n')), "GET /echo?x=1&y=2");
}

TEST_F(HttpTest, RedirectIsReportedNotFollowed) {
    CurlHttp http(Dispatcher());
    auto response = Exchange(http, {.method = "GET", .url = Url("/moved")});
    EXPECT_EQ(response.code, 302);
    EXPECT_TRUE(response.connected);
    EXPECT_TRUE(response.redirected);
    EXPECT_EQ(response.body, "moved");
    EXPECT_NE(response.error, "");
    // Had the redirect been followed, the /echo handler would have counted it.
    EXPECT_EQ(echoes_, 0);
}

TEST_F(HttpTest, TimeOutEndsTheRequest) {
    CurlHttp http(Dispatcher());
    auto start = std::chrono::steady_clock::now();
    auto response = Exchange(http, {.method = "GET", .url = Url("/hang"), .timeoutSeconds = 0.2f});
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(response.code, 0);
    EXPECT_FALSE(response.connected);
    EXPECT_EQ(response.error, "timed out");
    // The lower bound leaves some slack under the 200 ms limit. The upper one is well below the 10
    // s the handler may hang, so the time-out must have ended the request.
    EXPECT_GE(took, 150ms);
    EXPECT_LT(took, 3s);
}

TEST_F(HttpTest, FailuresComeBackAsAnswers) {
    struct Case {
        std::string url;
        long code;
        bool connected;
        bool error;
    };
    int closedPort = 0;
    {
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io, {asio::ip::address_v4::loopback(), 0});
        // The probe closes at the end of this block, which leaves a port with no listener.
        closedPort = probe.local_endpoint().port();
    }
    const Case cases[] = {
        {Url("/status/400"), 400, true, false},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", 0, false, true},
        {"file:///etc/hostname", 0, false, true},  // only http and https are spoken
    };
    CurlHttp http(Dispatcher());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto response = Exchange(http, {.method = "GET", .url = c.url, .timeoutSeconds = 2});
        EXPECT_EQ(response.code, c.code);
        EXPECT_EQ(response.connected, c.connected);
        // A 400 is still an answer from the server, so it sets the code and leaves the error
        // empty; only the requests that got no answer carry one.
        EXPECT_EQ(!response.error.empty(), c.error) << response.error;
        EXPECT_EQ(response.body.empty(), c.code == 0) << "a body only with an answer";
    }
    auto odd = Exchange(http, {.method = "PUT", .url = Url("/echo")});
    EXPECT_NE(odd.error, "");
    EXPECT_EQ(echoes_, 0);
}

TEST_F(HttpTest, LongReplyFailsInsteadOfGrowing) {
    // The echoed first line, "POST /echo" with its newline, is already 11 bytes, over the limit of
    // 8. The part that did arrive must not be handed over as a body.
    CurlHttp http(Dispatcher(), {.maxReplyBytes = 8});
    auto response = Exchange(http, {.method = "POST", .url = Url("/echo"), .fields = {{"a", "123456789"}}});
    EXPECT_EQ(response.body, "");
    EXPECT_NE(response.error, "");
}

TEST_F(HttpTest, DestroyingAbandonsRunningRequests) {
    auto start = std::chrono::steady_clock::now();
    {
        CurlHttp http(Dispatcher());
        // With a 30 s time-out and a handler that waits up to 10 s, finishing within 3 s is
        // possible only if the destructor cuts the request short.
        http.Send({.method = "GET", .url = Url("/hang"), .timeoutSeconds = 30},
                  [](engine::HttpResponse) { ADD_FAILURE() << "an abandoned request was answered"; });
        // Waits until the server holds the request, so that it is really running when http is
        // destroyed.
        ASSERT_TRUE(hangs_.Next().has_value());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(posted_.Size(), 0u);
}

}  // namespace
// A port started late holds what was asked for until Start, then sends it; one never started drops it
// quietly when it goes.
TEST_F(HttpTest, RequestsBeforeStartWaitForIt) {
    {
        CurlHttp http(Dispatcher(), {.startLater = true});
        std::optional<engine::HttpResponse> reply;
        http.Send({.method = "GET", .url = Url("/echo")},
                  [&](engine::HttpResponse r) { reply = std::move(r); });
        // Nothing may be posted during these 200 ms, neither an answer nor a failure.
        EXPECT_FALSE(posted_.Next(200ms).has_value()) << "sent before Start";
        http.Start();
        auto work = posted_.Next(10s);
        ASSERT_TRUE(work.has_value());
        (*work)();
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->code, 200);
        // Once started, the port serves later requests in the usual way.
        EXPECT_EQ(Exchange(http, {.method = "GET", .url = Url("/echo")}).code, 200);
    }
    {
        CurlHttp http(Dispatcher(), {.startLater = true});
        http.Send({.method = "GET", .url = Url("/echo")}, [](engine::HttpResponse) { ADD_FAILURE(); });
    }
    // The callback would run only if the test took it from the queue, so the queue itself is
    // checked for dropped requests that were posted after all.
    EXPECT_FALSE(posted_.Next(100ms).has_value());
}

}  // namespace platform
