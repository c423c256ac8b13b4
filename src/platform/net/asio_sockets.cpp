/*
 * Runs TCP client connections on one background thread that executes an asio io_context. Connect
 * returns a thin AsioSocket whose sends and closes are posted to a shared Connection. The
 * Connection's phase, queue and asio objects are touched on the io thread alone, while the flags
 * that other threads reach are atomic or under a mutex. Callbacks run on the io thread too, under
 * a lock that lets the owner cut them off. Pending handlers share ownership of the Connection, so
 * queued bytes can still go out after the socket is dropped. Destroying the port discards the live
 * connections and joins the thread.
 */
#include "platform/net/asio_sockets.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>
#include <asio.hpp>

namespace platform {

namespace {

using asio::ip::tcp;

// Owned jointly by its AsioSocket and by the handlers in flight, so dropping the socket does not
// free it under a pending read or write. It must be held by a shared_ptr before Post is called,
// because Post uses shared_from_this().
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(asio::io_context& io, AsioSockets::Options options, engine::SocketCallbacks callbacks)
        : io_(io), options_(options), callbacks_(std::move(callbacks)) {}

    // Any thread. Runs `work` on the io thread unless the port has shut down.
    template <class Work>
    void Post(Work work) {
        // Held across asio::post: once MarkPortGone returns, no thread is still posting through
        // io_, and a socket that outlives the port leaves the destroyed io_context alone.
        std::lock_guard lock(postMutex_);
        if (portGone_) return;
        asio::post(io_, [self = shared_from_this(), work = std::move(work)]() mutable { work(*self); });
    }
    // Any thread: no callback runs after this returns (unless from inside a callback on the io thread).
    void Detach() {
        // Notify holds this mutex during a callback, so this waits for a running one to finish.
        // The owner may then free what its callbacks refer to.
        std::lock_guard lock(callbackMutex_);
        detached_ = true;
    }
    // Main thread, when the port goes: later posts are dropped.
    void MarkPortGone() {
        std::lock_guard lock(postMutex_);
        portGone_ = true;
    }
    bool Connected() const { return connected_; }
    void ForgetConnected() { connected_ = false; }

    using WriteDone = std::function<void(const std::string& error)>;

    // Io thread from here on.
    void Start(const std::string& host, int port);
    void Send(std::string bytes, WriteDone written);
    void Close();
    // Drops the connection with no callback (the port is shutting down).
    void Discard();

  private:
    // Moves only forward, though a failure may jump to Done from any phase. Closing still writes
    // the queue out and reads until the peer's end of stream; Done is final, and handlers that
    // fire later return at once.
    enum class Phase { Resolving, Connecting, Open, Closing, Done };

    void OnResolved(const std::error_code& error, const tcp::resolver::results_type& results);
    void OnConnected(const std::error_code& error);
    void Read();
    void WriteNext();
    void ShutDownSending();
    void End(const std::string& reason, bool unresolved = false);
    void Release();
    void Report(const WriteDone& written, const std::string& error) {
        if (!written) return;
        Notify([&](engine::SocketCallbacks&) { written(error); });
    }

    // Every callback, write reports included, passes through here, which is what makes Detach
    // complete. A std::exception is logged and stops here; otherwise it would unwind through
    // io.run() and take down the thread that serves all connections.
    template <class Call>
    void Notify(Call call) {
        std::lock_guard lock(callbackMutex_);
        if (detached_) return;
        try {
            call(callbacks_);
        } catch (const std::exception& error) {
            spdlog::error("socket callback failed: {}", error.what());
        }
    }

    asio::io_context& io_;
    const AsioSockets::Options options_;
    std::unique_ptr<tcp::resolver> resolver_;
    std::unique_ptr<tcp::socket> socket_;
    std::unique_ptr<asio::steady_timer> grace_;
    Phase phase_ = Phase::Resolving;
    struct Outgoing {
        std::string bytes;
        WriteDone written;
    };
    std::deque<Outgoing> queue_;
    // Sum of the sizes in queue_, including the front entry while it is being written.
    std::size_t pending_ = 0;
    bool writing_ = false;
    // At least one byte even when readBytes is 0: a read into an empty buffer completes at once
    // with nothing, and Read would spin.
    std::vector<char> buffer_ = std::vector<char>(std::max<std::size_t>(options_.readBytes, 1));

    std::atomic<bool> connected_{false};
    std::mutex postMutex_;
    bool portGone_ = false;
    std::recursive_mutex callbackMutex_;  // a callback may drop its own socket
    bool detached_ = false;
    engine::SocketCallbacks callbacks_;
};

// A port outside 1 to 65535, such as 70000, ends the connection before any lookup; the phase is
// still Resolving, so the owner hears connected(false, "bad port 70000").
void Connection::Start(const std::string& host, int port) {
    if (phase_ != Phase::Resolving) return;
    if (port < 1 || port > 65535) {
        End("bad port " + std::to_string(port));
        return;
    }
    resolver_ = std::make_unique<tcp::resolver>(io_);
    resolver_->async_resolve(host, std::to_string(port),
                             [self = shared_from_this()](const std::error_code& error,
                                                         const tcp::resolver::results_type& results) {
                                 self->OnResolved(error, results);
                             });
}

void Connection::OnResolved(const std::error_code& error, const tcp::resolver::results_type& results) {
    if (phase_ != Phase::Resolving) return;
    if (error) {
        // The flag sends a failed lookup to the unresolved callback, or to connected(false) when
        // that one is not set.
        End(error.message(), true);
        return;
    }
    phase_ = Phase::Connecting;
    socket_ = std::make_unique<tcp::socket>(io_);
    // Every address in turn: a name may resolve to IPv6 first while the peer listens on IPv4 only.
    asio::async_connect(
        *socket_, results,
        [self = shared_from_this()](const std::error_code& connectError, const tcp::endpoint&) {
            self->OnConnected(connectError);
        });
}

void Connection::OnConnected(const std::error_code& error) {
    if (phase_ != Phase::Connecting) return;
    if (error) {
        End(error.message());
        return;
    }
    std::error_code ignored;
    socket_->set_option(tcp::no_delay(true), ignored);
    phase_ = Phase::Open;
    // Set before the callback runs, so Connected() already agrees with what the callback is told.
    connected_ = true;
    Notify([](engine::SocketCallbacks& callbacks) {
        if (callbacks.connected) callbacks.connected(true, {});
    });
    if (phase_ != Phase::Open) return;  // closed from inside the callback
    Read();
    // Starts on whatever Send queued while the address was being resolved and connected.
    WriteNext();
}

// Keeps one read pending for as long as the connection is open or closing, which is also how the
// peer's close is noticed. Each chunk is copied out because buffer_ is reused; chunks follow the
// stream's arrival, not the sender's message boundaries.
void Connection::Read() {
    socket_->async_read_some(
        asio::buffer(buffer_), [self = shared_from_this()](const std::error_code& error, std::size_t count) {
            if (self->phase_ == Phase::Done) return;
            bool closing = self->phase_ == Phase::Closing;
            if (error) {
                if (closing) {
                    self->End("closed");
                } else {
                    self->End(error == asio::error::eof ? "closed by peer" : error.message());
                }
                return;
            }
            // After Close the peer's last words are no longer wanted.
            if (!closing) {
                std::string bytes(self->buffer_.data(), count);
                self->Notify([&bytes](engine::SocketCallbacks& callbacks) {
                    if (callbacks.received) callbacks.received(std::move(bytes));
                });
            }
            if (self->phase_ == Phase::Open || self->phase_ == Phase::Closing) self->Read();
        });
}

// Bytes sent before the connection opens wait in the queue. An empty message succeeds at once and
// is not queued, whatever is still waiting ahead of it.
void Connection::Send(std::string bytes, WriteDone written) {
    if (phase_ == Phase::Closing || phase_ == Phase::Done) {
        Report(written, "closed");
        return;
    }
    if (bytes.empty()) {
        Report(written, "");
        return;
    }
    // Counted before the check: with a limit of 100 and 60 bytes waiting, 40 more are accepted,
    // while 50 more make 110 and end the whole connection.
    pending_ += bytes.size();
    if (pending_ > options_.maxPendingBytes) {
        const std::string reason =
            "more than " + std::to_string(options_.maxPendingBytes) + " bytes waiting to be sent";
        // The refused message is not in the queue, so End cannot report it; it gets its own report
        // after the queued ones and the closed callback.
        End(reason);
        Report(written, reason);
        return;
    }
    queue_.push_back({std::move(bytes), std::move(written)});
    if (phase_ == Phase::Open) WriteNext();
}

// Only one async_write may run at a time, or the bytes of two messages could interleave; writing_
// guards that. The front entry stays in the queue until its write completes because asio reads
// straight from its string, and a deque's push_back does not move existing elements.
void Connection::WriteNext() {
    if (writing_ || (phase_ != Phase::Open && phase_ != Phase::Closing)) return;
    if (queue_.empty()) {
        if (phase_ == Phase::Closing) ShutDownSending();
        return;
    }
    writing_ = true;
    asio::async_write(*socket_, asio::buffer(queue_.front().bytes),
                      [self = shared_from_this()](const std::error_code& error, std::size_t) {
                          self->writing_ = false;
                          if (self->phase_ == Phase::Done) return;
                          if (error) {
                              self->End(error.message());
                              return;
                          }
                          Outgoing done = std::move(self->queue_.front());
                          self->queue_.pop_front();
                          self->pending_ -= done.bytes.size();
                          self->Report(done.written, "");
                          if (self->phase_ == Phase::Done) return;  // closed from inside the report
                          self->WriteNext();
                      });
}

// Before the connection opens there is nothing to drain, so it ends at once and queued messages
// are reported as failed. When open, new sends are refused but queued ones still go out: WriteNext
// shuts down sending now if idle, otherwise the completion of the last write does.
void Connection::Close() {
    connected_ = false;
    switch (phase_) {
        case Phase::Resolving:
        case Phase::Connecting:
            End("closed before connecting");
            return;
        case Phase::Closing:
        case Phase::Done:
            return;
        case Phase::Open:
            break;
    }
    phase_ = Phase::Closing;
    WriteNext();
}

void Connection::ShutDownSending() {
    // Everything is written: the peer reads it, then our end of stream. Closing at once could reset the
    // connection while the peer still has bytes to read, so wait for its side to close, for a while.
    std::error_code ignored;
    socket_->shutdown(tcp::socket::shutdown_send, ignored);
    grace_ = std::make_unique<asio::steady_timer>(io_, options_.closeGrace);
    grace_->async_wait([self = shared_from_this()](const std::error_code& error) {
        // Release cancels the timer when the peer closes first, and the wait then completes with
        // an error that needs no action.
        if (!error) self->End("closed");
    });
}

// The single way to finish with callbacks; the phase check makes a second call harmless. Unsent
// messages are reported first, then one final callback: closed if the connection had opened,
// connected(false) or unresolved if not. A message whose write was under way counts as unsent,
// although the peer may have received part of it.
void Connection::End(const std::string& reason, bool unresolved) {
    if (phase_ == Phase::Done) return;
    bool wasOpen = phase_ == Phase::Open || phase_ == Phase::Closing;
    // The queue and wasOpen are taken before Release, which clears the one and overwrites the
    // phase behind the other.
    std::deque<Outgoing> unsent = std::move(queue_);
    Release();
    for (const Outgoing& outgoing : unsent) Report(outgoing.written, reason);
    if (unresolved) {
        Notify([&reason](engine::SocketCallbacks& callbacks) {
            if (callbacks.unresolved)
                callbacks.unresolved(reason);
            else if (callbacks.connected)
                callbacks.connected(false, reason);
        });
    } else if (wasOpen) {
        Notify([&reason](engine::SocketCallbacks& callbacks) {
            if (callbacks.closed) callbacks.closed(reason);
        });
    } else {
        Notify([&reason](engine::SocketCallbacks& callbacks) {
            if (callbacks.connected) callbacks.connected(false, reason);
        });
    }
}

void Connection::Discard() {
    Release();
}

// Done is set first, so the handlers of the operations cancelled below find it when they run and
// do nothing.
void Connection::Release() {
    phase_ = Phase::Done;
    connected_ = false;
    queue_.clear();
    pending_ = 0;
    std::error_code ignored;
    if (grace_) grace_->cancel();
    if (resolver_) resolver_->cancel();
    if (socket_) socket_->close(ignored);
    // Destroyed here, on the io thread, while their io_context is certainly alive.
    grace_.reset();
    resolver_.reset();
    socket_.reset();
}

class AsioSocket : public engine::Socket {
  public:
    explicit AsioSocket(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
    // Detach comes first, so the owner hears nothing of the close that follows. That close is
    // still the gentle one: messages already queued on an open connection are written out.
    ~AsioSocket() override {
        connection_->Detach();
        connection_->Post([](Connection& connection) { connection.Close(); });
    }
    void Send(std::string bytes) override { Send(std::move(bytes), nullptr); }
    void Send(std::string bytes, Connection::WriteDone written) override {
        connection_->Post(
            [bytes = std::move(bytes), written = std::move(written)](Connection& connection) mutable {
                connection.Send(std::move(bytes), std::move(written));
            });
    }
    void Close() override {
        // On an open connection Connected() turns false here, without waiting for the io thread to
        // reach the posted Close.
        connection_->ForgetConnected();
        connection_->Post([](Connection& connection) { connection.Close(); });
    }
    bool Connected() const override { return connection_->Connected(); }

  private:
    std::shared_ptr<Connection> connection_;
};

}  // namespace

struct AsioSockets::Service {
    Options options;
    asio::io_context io;
    // Keeps io.run() from returning while no connection has work pending.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::mutex mutex;
    // Weak, so the list does not prolong a connection's life; it serves only to reach the live
    // ones at shutdown.
    std::vector<std::weak_ptr<Connection>> connections;  // guarded by mutex
    std::thread thread;
};

AsioSockets::AsioSockets() : AsioSockets(Options{}) {}

AsioSockets::AsioSockets(Options options) : service_(std::make_unique<Service>()) {
    service_->options = options;
    service_->thread = std::thread([service = service_.get()] { service->io.run(); });
}

// Must not run on the io thread, that is from a callback, since join would then wait for itself.
AsioSockets::~AsioSockets() {
    std::vector<std::shared_ptr<Connection>> live;
    {
        std::lock_guard lock(service_->mutex);
        for (auto& weak : service_->connections)
            if (auto connection = weak.lock()) live.push_back(std::move(connection));
        service_->connections.clear();
    }
    // Marked before the discard is posted, so no work for these connections can be queued behind
    // it. Their asio objects are gone before the io_context is, even if an AsioSocket lives on.
    for (auto& connection : live) connection->MarkPortGone();
    asio::post(service_->io, [live, service = service_.get()] {
        for (auto& connection : live) connection->Discard();
        // Needed because the work guard would otherwise keep run() going and join would not
        // return.
        service->io.stop();
    });
    service_->thread.join();
}

std::unique_ptr<engine::Socket> AsioSockets::Connect(const std::string& host, int port,
                                                     engine::SocketCallbacks callbacks) {
    auto connection = std::make_shared<Connection>(service_->io, service_->options, std::move(callbacks));
    {
        std::lock_guard lock(service_->mutex);
        // Finished connections are swept out on each new one, so the list does not grow with every
        // connection ever made.
        std::erase_if(service_->connections,
                      [](const std::weak_ptr<Connection>& weak) { return weak.expired(); });
        service_->connections.push_back(connection);
    }
    // Posted before the socket is handed out, so Start runs ahead of any Send or Close from the
    // caller. The host is copied because the caller's string may be gone by then.
    connection->Post([host, port](Connection& self) { self.Start(host, port); });
    return std::make_unique<AsioSocket>(std::move(connection));
}

}  // namespace platform
