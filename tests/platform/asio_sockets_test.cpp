/*
 * Runs AsioSockets over real loopback connections and checks the events and bytes that come out. A
 * Peer plays the far end on its own io thread, while a Recorder turns the socket's callbacks into
 * a queue that the test thread reads in order. Since those callbacks run on another thread, a test
 * waits on an Inbox instead of sleeping, and a missing event becomes a failure after 5 s. The
 * Recorder and the Peer are declared before the AsioSockets under test, so they are destroyed
 * after it and no callback can reach a dead object.
 */
#include "platform/net/asio_sockets.h"

#include <asio.hpp>

#include <thread>
#include <variant>

#include <gtest/gtest.h>

#include "platform/waiting.h"

namespace platform {
namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;
using testing::Inbox;

// A loopback peer on its own io thread. Echo writes back what it reads; Collect keeps the whole stream
// and hands it over at its end; Hangup closes each connection as soon as it is made.
class Peer {
  public:
    enum class Mode { Echo, Collect, Hangup };
    explicit Peer(Mode mode)
        : mode_(mode), acceptor_(io_, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        // The first accept is queued before the thread starts: run() returns at once when it finds
        // no work. Port 0 above lets the system pick a free port, which Port() reads back.
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~Peer() {
        // An accept is nearly always pending, so run() would not return by itself. The thread must
        // be joined here, before the members its handlers use are destroyed.
        io_.stop();
        thread_.join();
    }
    int Port() const { return acceptor_.local_endpoint().port(); }
    Inbox<std::string> streams;  // Collect: what each connection sent, once it has closed its side

  private:
    // State of one connection. Each pending handler holds a shared_ptr to it, so it lives until
    // the last read or write on it has finished.
    struct Session {
        tcp::socket socket;
        std::array<char, 65536> buffer{};
        std::string stream;
    };
    void Accept() {
        acceptor_.async_accept([this](std::error_code error, tcp::socket socket) {
            if (error) return;
            auto session = std::make_shared<Session>(Session{std::move(socket)});
            if (mode_ == Mode::Hangup) {
                session->socket.close();
            } else {
                Read(session);
            }
            // Re-arms itself for the next connection; after an error the chain ends.
            Accept();
        });
    }
    void Read(std::shared_ptr<Session> session) {
        session->socket.async_read_some(
            asio::buffer(session->buffer), [this, session](std::error_code error, std::size_t count) {
                // The peer's end of stream arrives here as an error too. Collect pushes what it
                // has even if that is empty, so a connection that sent nothing still yields a
                // stream of size 0.
                if (error) {
                    if (mode_ == Mode::Collect) streams.Push(session->stream);
                    session->socket.close();
                    return;
                }
                if (mode_ == Mode::Collect) {
                    session->stream.append(session->buffer.data(), count);
                    Read(session);
                    return;
                }
                // The next read starts only once this write is done, because both use the same
                // buffer and an earlier read would overwrite bytes still being sent.
                asio::async_write(session->socket, asio::buffer(session->buffer.data(), count),
                                  [this, session](std::error_code writeError, std::size_t) {
                                      if (!writeError) Read(session);
                                  });
            });
    }

    Mode mode_;
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
};

struct Connected {
    bool ok;
    std::string error;
};
struct Received {
    std::string bytes;
};
struct Closed {
    std::string reason;
};
using Event = std::variant<Connected, Received, Closed>;

// Callbacks that record what the socket reports, and on which thread.
struct Recorder {
    Inbox<Event> events;
    // Taken at construction, so a Recorder must be made on the test's own thread.
    std::thread::id testThread = std::this_thread::get_id();
    std::atomic<bool> onTestThread{false};

    engine::SocketCallbacks Callbacks() {
        auto note = [this] {
            if (std::this_thread::get_id() == testThread) onTestThread = true;
        };
        return {
            .connected =
                [this, note](bool ok, std::string error) {
                    // The comma runs note() before the push, so by the time the test sees an
                    // event, onTestThread already accounts for it.
                    note(), events.Push(Connected{ok, error});
                },
            .received = [this, note](std::string bytes) { note(), events.Push(Received{std::move(bytes)}); },
            .closed = [this, note](std::string reason) { note(), events.Push(Closed{std::move(reason)}); }};
    }
    // Takes the next event and requires it to be a T. On a time-out or another type it records a
    // failure and returns an empty T, so the test goes on with ok == false or empty bytes. The
    // index in the message follows Event: 0 Connected, 1 Received, 2 Closed.
    template <class T>
    T Expect() {
        auto event = events.Next(5s);
        if (!event) {
            ADD_FAILURE() << "no event within 5 s";
            return {};
        }
        if (!std::holds_alternative<T>(*event)) {
            ADD_FAILURE() << "another event came (index " << event->index() << ")";
            return {};
        }
        return std::get<T>(*event);
    }
    // Joins received chunks until `size` bytes have come.
    std::string ReceiveBytes(std::size_t size) {
        std::string all;
        while (all.size() < size) {
            auto received = Expect<Received>();
            // Expect returns empty bytes after a failure; without this break the loop would wait
            // another 5 s on every turn.
            if (received.bytes.empty()) break;
            all += received.bytes;
        }
        return all;
    }
};

// Returns a port that was free a moment ago. The probe closes on return, so nothing here listens
// on it.
int ClosedPort() {
    asio::io_context io;
    tcp::acceptor probe(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    return probe.local_endpoint().port();
}

TEST(AsioSockets, ConnectsByNameSendsAndReceives) {
    Peer peer(Peer::Mode::Echo);
    Recorder recorder;
    AsioSockets sockets;
    // "localhost" may resolve to ::1 first; the peer listens on IPv4 only.
    auto socket = sockets.Connect("localhost", peer.Port(), recorder.Callbacks());
    EXPECT_TRUE(recorder.Expect<Connected>().ok);
    EXPECT_TRUE(socket->Connected());
    socket->Send("hello");
    socket->Send(", world");
    // The two sends are 5 and 7 bytes. They may arrive in any split, so only the joined 12 bytes
    // are compared.
    EXPECT_EQ(recorder.ReceiveBytes(12), "hello, world");
    EXPECT_FALSE(recorder.onTestThread);
}

TEST(AsioSockets, ReadsAtMostTheReadSizeAndReportsWhenAWriteIsDone) {
    Peer peer(Peer::Mode::Echo);
    Recorder recorder;
    // Before the sockets: the sockets' thread, which fills it, is joined before it goes.
    Inbox<std::string> written;
    AsioSockets sockets;
    auto socket = sockets.Connect("127.0.0.1", peer.Port(), recorder.Callbacks());
    ASSERT_TRUE(recorder.Expect<Connected>().ok);
    const std::string big(50'000, 'z');
    socket->Send(big, [&](const std::string& error) { written.Push("big:" + error); });
    EXPECT_EQ(written.Next(5s), std::optional<std::string>("big:"));
    std::size_t total = 0, largest = 0;
    // At 8142 bytes a read, 50,000 bytes need at least 7 chunks, since 6 hold only 48,852.
    while (total < big.size()) {
        auto chunk = recorder.Expect<Received>().bytes;
        if (chunk.empty()) break;
        total += chunk.size();
        largest = std::max(largest, chunk.size());
    }
    EXPECT_EQ(total, big.size());
    EXPECT_LE(largest, AsioSockets::Options{}.readBytes);
    EXPECT_EQ(AsioSockets::Options{}.readBytes, 8142u);
    // After Close nothing more is written, and the sender hears so.
    socket->Close();
    socket->Send("late", [&](const std::string& error) { written.Push("late:" + error); });
    EXPECT_EQ(written.Next(5s), std::optional<std::string>("late:closed"));
}

TEST(AsioSockets, CloseWritesEverythingFirst) {
    Peer peer(Peer::Mode::Collect);
    Recorder recorder;
    AsioSockets sockets;
    auto socket = sockets.Connect("127.0.0.1", peer.Port(), recorder.Callbacks());
    ASSERT_TRUE(recorder.Expect<Connected>().ok);
    std::string sent;
    for (char c : std::string("abcd")) {
        // Four chunks make 800,000 bytes, below the 1,048,576 that PendingBytesAreCapped finds
        // accepted. A different letter in each shows up any change of order.
        std::string chunk(200'000, c);
        sent += chunk;
        socket->Send(chunk);
    }
    socket->Close();
    // The handle counts as unconnected as soon as Close returns, even if bytes are still waiting
    // to be written.
    EXPECT_FALSE(socket->Connected());
    socket->Send("after close");  // dropped
    auto stream = peer.streams.Next(5s);
    ASSERT_TRUE(stream.has_value());
    EXPECT_EQ(stream->size(), sent.size());
    // Compared as a bool, so a mismatch does not print 800,000 characters.
    EXPECT_TRUE(*stream == sent);
    EXPECT_EQ(recorder.Expect<Closed>().reason, "closed");
}

TEST(AsioSockets, PendingBytesAreCapped) {
    struct Case {
        std::size_t size;
        bool accepted;
    };
    // 1 << 20 is 1,048,576 bytes: exactly that many are taken, and one more is refused.
    for (Case c : {Case{1 << 20, true}, Case{(1 << 20) + 1, false}}) {
        SCOPED_TRACE(c.size);
        Peer peer(Peer::Mode::Collect);
        Recorder recorder;
        AsioSockets sockets;
        auto socket = sockets.Connect("127.0.0.1", peer.Port(), recorder.Callbacks());
        ASSERT_TRUE(recorder.Expect<Connected>().ok);
        socket->Send(std::string(c.size, 'x'));
        // Only the accepted case closes the socket itself. In the other, the oversized Send alone
        // must end the connection, with a reason other than "closed" and no byte reaching the
        // peer.
        if (c.accepted) socket->Close();
        auto closed = recorder.Expect<Closed>();
        EXPECT_EQ(closed.reason == "closed", c.accepted) << closed.reason;
        auto stream = peer.streams.Next(5s);
        ASSERT_TRUE(stream.has_value());
        EXPECT_EQ(stream->size(), c.accepted ? c.size : 0);
    }
}

TEST(AsioSockets, FailedConnectsAreReported) {
    // A port with no listener, port 0, and 70000, which is beyond the 16-bit limit of 65535. Each
    // must come back as a Connected event with ok false, not as an exception.
    for (int port : {ClosedPort(), 0, 70000}) {
        SCOPED_TRACE(port);
        Recorder recorder;
        {
            AsioSockets sockets;
            auto socket = sockets.Connect("127.0.0.1", port, recorder.Callbacks());
            auto connected = recorder.Expect<Connected>();
            EXPECT_FALSE(connected.ok);
            EXPECT_NE(connected.error, "");
            EXPECT_FALSE(socket->Connected());
            socket->Send("nobody hears this");
            socket->Close();
        }  // the io thread has ended: every callback has run
        EXPECT_EQ(recorder.events.Size(), 0u) << "nothing follows a failed connect";
    }
}

TEST(AsioSockets, PeerClosingIsReported) {
    Peer peer(Peer::Mode::Hangup);
    Recorder recorder;
    AsioSockets sockets;
    auto socket = sockets.Connect("127.0.0.1", peer.Port(), recorder.Callbacks());
    ASSERT_TRUE(recorder.Expect<Connected>().ok);
    EXPECT_EQ(recorder.Expect<Closed>().reason, "closed by peer");
    EXPECT_FALSE(socket->Connected());
}

TEST(AsioSockets, ConnectionsAreIndependent) {
    Peer peer(Peer::Mode::Echo);
    Recorder first, second;
    AsioSockets sockets;
    auto a = sockets.Connect("127.0.0.1", peer.Port(), first.Callbacks());
    auto b = sockets.Connect("127.0.0.1", peer.Port(), second.Callbacks());
    ASSERT_TRUE(first.Expect<Connected>().ok);
    ASSERT_TRUE(second.Expect<Connected>().ok);
    // Both connections share one AsioSockets, so closing the first must leave the second able to
    // send and receive.
    a->Close();
    EXPECT_EQ(first.Expect<Closed>().reason, "closed");
    b->Send("still here");
    EXPECT_EQ(second.ReceiveBytes(10), "still here");
    EXPECT_TRUE(b->Connected());
}

TEST(AsioSockets, DroppedHandleClosesQuietlyAfterWriting) {
    Peer peer(Peer::Mode::Collect);
    Recorder recorder;
    {
        AsioSockets sockets;
        auto socket = sockets.Connect("127.0.0.1", peer.Port(), recorder.Callbacks());
        ASSERT_TRUE(recorder.Expect<Connected>().ok);
        socket->Send("last words");
        socket.reset();
        // Waiting inside the scope keeps the sockets alive until the bytes have gone out. "none"
        // tells a time-out from an empty stream.
        EXPECT_EQ(peer.streams.Next(5s).value_or("none"), "last words");
    }
    EXPECT_EQ(recorder.events.Size(), 0u) << "no callback after the handle is gone";
}

TEST(AsioSockets, HandleMayOutliveThePort) {
    Peer peer(Peer::Mode::Echo);
    Recorder recorder;
    // Declared outside the block, so the handle is still there after its AsioSockets has been
    // destroyed.
    std::unique_ptr<engine::Socket> socket;
    {
        AsioSockets sockets;
        socket = sockets.Connect("127.0.0.1", peer.Port(), recorder.Callbacks());
        ASSERT_TRUE(recorder.Expect<Connected>().ok);
    }
    // With the port gone the handle reads as unconnected, and Send, Close and its destruction must
    // do nothing. The empty queue below also shows that destroying the port reports no Closed
    // event.
    EXPECT_FALSE(socket->Connected());
    socket->Send("into the void");
    socket->Close();
    socket.reset();
    EXPECT_EQ(recorder.events.Size(), 0u);
}

}  // namespace
}  // namespace platform
