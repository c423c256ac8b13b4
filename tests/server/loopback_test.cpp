// The HTTP front and the relay on real loopback sockets, on ports the system picks.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/core/api.h"
#include "server/core/http_front.h"
#include "server/core/hub_relay.h"
#include "server/core/store.h"
#include "temp_folder.h"
#include "wire/api_envelope.h"
#include "wire/hub_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(HttpLoopback, ServesTheApiByPostAndGetAndTheCountryLookup) {
    server::Store store(":memory:");
    server::Api api(store, {.countryCode = "DE", .passwordCost = server::PasswordCost::Minimal});
    server::HttpFront front(api, "127.0.0.1", 0);
    front.Start();
    httplib::Client client("127.0.0.1", front.Port());
    client.set_connection_timeout(5);
    client.set_read_timeout(5);

    auto posted =
        client.Post("/tarvik/user_data.php", "action=registerUser", "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    auto envelope = wire::ReadEnvelope(posted->body);
    ASSERT_TRUE(envelope && envelope->data);
    EXPECT_EQ(nlohmann::json::parse(*envelope->data)["id"], 2);

    // Form values arrive decoded: an escaped "&" and "+" stay inside the name.
    posted = client.Post("/tarvik/user_data.php", "action=renameUser&id=2&new_name=Tom%26Jerry+%2B1",
                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(nlohmann::json::parse(*wire::ReadEnvelope(posted->body)->data)["new_name"], "Tom&Jerry +1");

    auto got = client.Get("/tarvik/user_data.php?action=getUserData&id=2");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(nlohmann::json::parse(*wire::ReadEnvelope(got->body)->data)["user_data"]["name"],
              "Tom&Jerry +1");

    got = client.Get("/tarvik/user_data.php?action=getUserData&id=9");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 400);
    got = client.Get("/tarvik/nosuch.php?action=registerUser");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 400);
    got = client.Get("/json/");
    ASSERT_TRUE(got);
    EXPECT_EQ(wire::ReadEnvelope(got->body)->data, "DE");
    front.Stop();
}

// A socket connected to a port on loopback, reads given up after `timeout`; false in `connected` when
// nothing listens there.
int ConnectLoopback(std::uint16_t port, timeval timeout, bool& connected, int receiveBuffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    return fd;
}

// A raw loopback connection for requests that no ordinary client would send.
class RawHttp {
  public:
    explicit RawHttp(std::uint16_t port) {
        fd_ = ConnectLoopback(port, {.tv_sec = 5, .tv_usec = 0}, connected_);
    }
    ~RawHttp() { ::close(fd_); }
    RawHttp(const RawHttp&) = delete;
    RawHttp& operator=(const RawHttp&) = delete;

    bool Send(const std::string& bytes) {
        return connected_ &&
               ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Everything the server writes until it closes the connection (or a read times out).
    std::string ReadToClose() {
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }

    int Fd() const { return fd_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

TEST(HttpLoopback, ClientsThatTrickleHoldNoWorkerAndAStopEndsThem) {
    server::Store store(":memory:");
    server::Api api(store, {.passwordCost = server::PasswordCost::Minimal});
    server::HttpFront front(api, "127.0.0.1", 0);
    front.Start();
    // More half-sent requests than the front has workers.
    std::vector<std::unique_ptr<RawHttp>> trickling;
    for (int i = 0; i < 64; ++i) {
        trickling.push_back(std::make_unique<RawHttp>(front.Port()));
        ASSERT_TRUE(trickling.back()->Send("POST /tarvik/user_data.php HTTP/1.1\r\nHost: x\r\nContent-Le"));
    }
    httplib::Client client("127.0.0.1", front.Port());
    client.set_keep_alive(true);
    client.set_read_timeout(5);
    for (int i = 0; i < 3; ++i) {  // one kept connection, request after request
        auto got =
            client.Post("/tarvik/user_data.php", "action=registerUser", "application/x-www-form-urlencoded");
        ASSERT_TRUE(got);
        EXPECT_EQ(nlohmann::json::parse(*wire::ReadEnvelope(got->body)->data)["id"], 2 + i);
    }
    front.Stop();  // returns with every trickling client still connected
    for (auto& peer : trickling) EXPECT_EQ(peer->ReadToClose(), "");
}

// Whether the server has written anything on the connection yet, without waiting for it.
bool Answered(int fd) {
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

TEST(HttpLoopback, ManyLoginsLeaveTheOtherRequestsTheirWorkers) {
    const tarvik::testing::TempFolder folder;
    server::Store store(folder.Path() + "/server.db");
    server::Api api(store, {});  // real digests, a tenth of a second each
    const std::string md5 = "5F4DCC3B5AA765D61D8327DEB882CF99";
    api.Handle("user_data", {{"action", "registerUser"}});
    ASSERT_EQ(api.Handle("user_data", {{"action", "authorizeUser"},
                                       {"id", "2"},
                                       {"email", "anna@example.org"},
                                       {"username", "Anna"},
                                       {"password", md5}})
                  .status,
              200);
    server::HttpFront front(api, "127.0.0.1", 0);
    front.Start();
    // Far more logins (with a wrong password, so each checks a digest) than the front has workers.
    constexpr int kLogins = 300;
    const std::string body =
        "action=loginUser&id=2&email=anna%40example.org&password=" + std::string(32, '0');
    std::vector<std::unique_ptr<RawHttp>> logins;
    for (int i = 0; i < kLogins; ++i) {
        logins.push_back(std::make_unique<RawHttp>(front.Port()));
        ASSERT_TRUE(
            logins.back()->Send("POST /tarvik/user_data.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body));
    }
    // Once the first login is answered every other one has long been read and is waiting its turn.
    EXPECT_EQ(logins.front()->ReadToClose().rfind("HTTP/1.1 200", 0), 0u);

    httplib::Client client("127.0.0.1", front.Port());
    client.set_read_timeout(5);
    ASSERT_TRUE(client.Get("/tarvik/user_data.php?action=getNode&id=1"));
    int answered = 0;
    for (const auto& login : logins) answered += Answered(login->Fd()) ? 1 : 0;
    // The small request went past the queue of logins instead of waiting behind it.
    EXPECT_LT(answered, kLogins / 3);
    front.Stop();
}

TEST(HttpLoopback, PipelinedRequestsAreAnsweredInOrderAndBadHeadsAreRefused) {
    server::Store store(":memory:");
    server::Api api(store, {.passwordCost = server::PasswordCost::Minimal});
    server::HttpFront front(api, "127.0.0.1", 0);
    front.Start();
    {
        RawHttp peer(front.Port());
        const std::string body = "action=registerUser";
        const std::string post =
            "POST /tarvik/user_data.php HTTP/1.1\r\nContent-Type: "
            "application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n";
        ASSERT_TRUE(peer.Send(post + "\r\n" + body + post + "Connection: close\r\n\r\n" + body));
        const std::string replies = peer.ReadToClose();
        EXPECT_EQ(Count(replies, "HTTP/1.1 200 OK\r\n"), 2u) << replies;
        EXPECT_LT(replies.find(R"(\"id\":2)"), replies.find(R"(\"id\":3)")) << replies;
    }
    struct Case {
        std::string request;
        std::string status;
    };
    const Case cases[] = {
        {"GET /tarvik/user_data.php\r\n\r\n", "400"},
        {"GET /tarvik/user_data.php HTTP/2\r\n\r\n", "400"},
        {"GET / HTTP/1.1\r\nno colon\r\n\r\n", "400"},
        {"POST /tarvik/user_data.php HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", "400"},
        {"POST /tarvik/user_data.php HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "400"},
        {"POST /tarvik/user_data.php HTTP/1.1\r\nContent-Length: 9999999\r\n\r\n", "413"},
        {"POST /tarvik/user_data.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "501"},
        {"GET /tarvik/" + std::string(20000, 'a') + " HTTP/1.1\r\n", "431"},
        {"GET /elsewhere HTTP/1.1\r\nConnection: close\r\n\r\n", "404"},
        {"DELETE /json/ HTTP/1.1\r\nConnection: close\r\n\r\n", "404"},
    };
    for (const Case& c : cases) {
        RawHttp peer(front.Port());
        ASSERT_TRUE(peer.Send(c.request));
        const std::string reply = peer.ReadToClose();
        EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 " + c.status) << c.request.substr(0, 80);
    }
    front.Stop();
}

// A blocking client socket whose reads give up after a while, so that no test can hang.
class HubPeer {
  public:
    explicit HubPeer(std::uint16_t port, int receiveBuffer = 0) {
        fd_ = ConnectLoopback(port, {.tv_sec = 0, .tv_usec = 200000}, connected_, receiveBuffer);
    }
    ~HubPeer() { ::close(fd_); }
    HubPeer(const HubPeer&) = delete;
    HubPeer& operator=(const HubPeer&) = delete;

    bool Connected() const { return connected_; }
    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next published JSON text, or nothing when none comes before the deadline or the relay closed.
    std::optional<std::string> Next(std::chrono::milliseconds within = std::chrono::seconds(5)) {
        const auto deadline = Clock::now() + within;
        while (ready_.empty()) {
            if (closed_ || Clock::now() > deadline) return std::nullopt;
            char buffer[8192];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                closed_ = true;
            if (n > 0)
                for (auto& frame : cutter_.Feed(std::string_view(buffer, static_cast<std::size_t>(n))).frames)
                    ready_.push_back(std::move(frame.body));
        }
        std::string text = std::move(ready_.front());
        ready_.erase(ready_.begin());
        return text;
    }

    // Joins a channel and waits for its own greeting to come back, which proves the relay has seen it.
    void Join(const std::string& channel, const std::string& name) {
        ASSERT_TRUE(Send(wire::SubscribeFrame(channel) + wire::PublishFrame(name)));
        ASSERT_EQ(Next(), name);
    }

    bool ClosedByRelay() {
        while (!closed_) {
            if (!Next(std::chrono::milliseconds(100)) && !closed_) return false;
        }
        return true;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    wire::FrameCutter cutter_;
    std::vector<std::string> ready_;
};

template <class Done>
bool PollUntil(Done done, std::chrono::milliseconds within = std::chrono::seconds(10)) {
    const auto deadline = Clock::now() + within;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(HubLoopback, RelaysToEveryMemberOfTheChannelTheWriterIncluded) {
    server::HubRelay relay("127.0.0.1", 0);
    relay.Start();
    HubPeer a(relay.Port()), b(relay.Port()), other(relay.Port());
    ASSERT_TRUE(a.Connected() && b.Connected() && other.Connected());
    a.Join("qz7", "a");
    ASSERT_EQ(b.Send(wire::SubscribeFrame("qz7") + wire::PublishFrame("b")), true);
    ASSERT_EQ(b.Next(), "b");
    ASSERT_EQ(a.Next(), "b");
    other.Join("qz8", "other");

    const std::string move = R"({"a":"attack_phase","m":"412","o":"x","h":"test","gi":0})";
    // Two frames in one write, with stray bytes between them.
    ASSERT_TRUE(a.Send(wire::PublishFrame(move) + "junk" + wire::PublishFrame("{}")));
    EXPECT_EQ(a.Next(), move);
    EXPECT_EQ(a.Next(), "{}");
    EXPECT_EQ(b.Next(), move);
    EXPECT_EQ(b.Next(), "{}");
    EXPECT_EQ(other.Next(std::chrono::milliseconds(100)), std::nullopt);
    // A connection that joined no channel publishes to nobody.
    HubPeer silent(relay.Port());
    ASSERT_TRUE(silent.Send(wire::PublishFrame("lost")));
    a.Join("qz7", "after");
    EXPECT_EQ(b.Next(), "after");
    relay.Stop();
}

TEST(HubLoopback, AnEndlessFrameOrAStalledReaderCostsOnlyThatConnection) {
    server::RelayLimits limits;
    limits.maxQueued = 64 * 1024;
    server::HubRelay relay("127.0.0.1", 0, limits);
    relay.Start();
    HubPeer writer(relay.Port()), reader(relay.Port()), endless(relay.Port());
    HubPeer stalled(relay.Port(), 4096);
    writer.Join("tarvik_1", "w");
    reader.Join("tarvik_1", "r");
    endless.Join("tarvik_1", "e");
    stalled.Join("tarvik_1", "s");
    for (const char* greeting : {"r", "e", "s"}) ASSERT_EQ(writer.Next(), greeting);
    for (const char* greeting : {"e", "s"}) ASSERT_EQ(reader.Next(), greeting);
    ASSERT_TRUE(PollUntil([&] { return relay.Connections() == 4; }));

    // More than a mebibyte without an end marker. The relay may close before the last bytes are sent.
    endless.Send(std::string(wire::kPublishStart) + std::string(wire::kMaxPendingBytes + 10, 'x'));
    EXPECT_TRUE(endless.ClosedByRelay());
    EXPECT_EQ(relay.Dropped(), 1u);

    // The stalled peer never reads again; the writer and the reader keep reading.
    const std::string payload(16 * 1024, 'p');
    int sent = 0;
    const bool dropped = PollUntil([&] {
        if (relay.Dropped() >= 2) return true;
        if (!writer.Send(wire::PublishFrame(payload))) return false;
        ++sent;
        const bool echoed = writer.Next() == payload;
        const bool relayed = reader.Next() == payload;
        return !(echoed && relayed);  // stops the loop at once when the two lose a frame
    });
    ASSERT_TRUE(dropped);
    ASSERT_GE(relay.Dropped(), 2u) << sent << " frames sent, the readers lost one";
    EXPECT_TRUE(PollUntil([&] { return relay.Connections() == 2; })) << relay.Connections() << " open";
    // Whatever the writer published since is still relayed between the two that read.
    writer.Join("tarvik_1", "still here");
    for (std::optional<std::string> text = reader.Next(); text != "still here"; text = reader.Next())
        ASSERT_TRUE(text) << "the reader lost the channel";
    relay.Stop();
}

}  // namespace
