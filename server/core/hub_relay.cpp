/*
 * Relays frames between connections on one thread: an accepted socket becomes a Session whose Read
 * cuts incoming bytes into frames, and each frame either joins a channel or goes through Publish
 * to the members' queues, which Write empties one frame at a time. Pending asio handlers keep a
 * Session alive, while the channel table holds plain pointers that Close takes out. The table and
 * the queues have no lock because handlers touch them on the relay thread alone; the two counters
 * are atomic so that other threads can read them.
 */
#include "server/core/hub_relay.h"

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <atomic>
#include <deque>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/core/accept_loop.h"

namespace server {

using asio::ip::tcp;

namespace {

constexpr std::size_t kReadSize = 8192;

}  // namespace

struct HubRelay::Impl {
    struct Session;

    RelayLimits limits;
    // Declared before `io` so that it is destroyed after it: destroying `io` frees the pending
    // handlers and with them the last sessions, whose destructors still count down here.
    std::atomic<std::size_t> connections{0};
    std::atomic<std::size_t> dropped{0};
    asio::io_context io;
    tcp::acceptor acceptor{io};
    // These pointers own nothing. A session is listed once under each name in its `joined`, and a
    // channel without members has no entry.
    std::unordered_map<std::string, std::vector<Session*>> channels;
    std::thread thread;
    std::uint16_t port = 0;

    struct Session : std::enable_shared_from_this<Session> {
        Impl& relay;
        tcp::socket socket;
        wire::FrameCutter cutter;
        std::array<char, kReadSize> buffer{};
        // The front frame is the one being written and stays here until its write ends; `queued`
        // is the byte total of the whole queue, front included.
        std::deque<std::shared_ptr<const std::string>> queue;
        std::size_t queued = 0;
        std::vector<std::string> joined;
        bool open = true;

        Session(Impl& owner, tcp::socket accepted)
            : relay(owner), socket(std::move(accepted)), cutter(owner.limits.maxPending) {
            ++relay.connections;
        }
        ~Session() { --relay.connections; }

        void Read() {
            // The captured `self` keeps the session alive while the read is pending. The next read
            // starts only after this chunk is handled, so `buffer` is never overwritten while in
            // use.
            socket.async_read_some(
                asio::buffer(buffer), [self = shared_from_this()](std::error_code error, std::size_t count) {
                    if (!self->open) return;
                    if (error) return self->Close();
                    auto result = self->cutter.Feed(std::string_view(self->buffer.data(), count));
                    for (const wire::Frame& frame : result.frames) {
                        if (frame.kind == wire::FrameKind::Subscribe)
                            self->Join(frame.body);
                        else
                            self->relay.Publish(*self, frame.body);
                        // A publish also comes back to its sender, whose own full queue may close
                        // it here; the rest of the chunk is then discarded.
                        if (!self->open) return;
                    }
                    // Checked after the loop, so complete frames cut from the same chunk are still
                    // relayed before the connection is dropped.
                    if (result.overflow) return self->Drop();
                    self->Read();
                });
        }

        void Join(const std::string& channel) {
            // A join that breaks a limit is ignored without closing the connection or counting it
            // as dropped. A repeated join is ignored too, so it takes up no place among
            // maxChannels.
            if (channel.size() > relay.limits.maxChannelName) return;
            if (std::find(joined.begin(), joined.end(), channel) != joined.end()) return;
            if (joined.size() >= relay.limits.maxChannels) return;
            joined.push_back(channel);
            relay.channels[channel].push_back(this);
        }

        void Send(const std::shared_ptr<const std::string>& frame) {
            if (!open) return;
            // Reaching the limit exactly is allowed: with maxQueued 100 and 90 bytes waiting, a
            // frame of 10 is queued and one of 11 drops the reader.
            if (queued + frame->size() > relay.limits.maxQueued) return Drop();  // a reader that stalls
            queue.push_back(frame);
            queued += frame->size();
            // A longer queue means a write is already under way, and its handler will go on to
            // this frame. Two writes at once on one socket could mix their bytes.
            if (queue.size() == 1) Write();
        }

        void Write() {
            // The handler holds the frame: a close may empty the queue while the write is under way.
            auto frame = queue.front();
            asio::async_write(socket, asio::buffer(*frame),
                              [self = shared_from_this(), frame](std::error_code error, std::size_t) {
                                  // Must come before any use of the queue, which Close has
                                  // emptied.
                                  if (!self->open) return;
                                  if (error) return self->Close();
                                  self->queued -= self->queue.front()->size();
                                  self->queue.pop_front();
                                  if (!self->queue.empty()) self->Write();
                              });
        }

        void Drop() {
            ++relay.dropped;
            Close();
        }

        void Close() {
            // A second call does nothing, so the lists and the socket are cleaned up once.
            if (!open) return;
            open = false;
            for (const std::string& channel : joined) {
                auto it = relay.channels.find(channel);
                if (it == relay.channels.end()) continue;
                std::erase(it->second, this);
                if (it->second.empty()) relay.channels.erase(it);
            }
            joined.clear();
            queue.clear();
            std::error_code ignored;
            socket.shutdown(tcp::socket::shutdown_both, ignored);
            // Closing cancels the pending read and write; their handlers still run, see `open`
            // false and let go of the session.
            socket.close(ignored);
        }
    };

    // A connection's publish reaches every member of each channel it joined, each member once.
    void Publish(Session& from, const std::string& json) {
        if (from.joined.empty()) return;
        // Built once and shared by all the queues, so a large channel costs no copy per member.
        const auto frame = std::make_shared<const std::string>(wire::PublishFrame(json));
        std::vector<Session*> targets;
        // With channels A {s, x} and B {s, x, y}, a publish by s, who joined both, reaches s, x
        // and y once each.
        for (const std::string& channel : from.joined) {
            const auto it = channels.find(channel);
            if (it == channels.end()) continue;
            for (Session* member : it->second)
                if (std::find(targets.begin(), targets.end(), member) == targets.end())
                    targets.push_back(member);
        }
        // A send may close a member and change the channel lists; hold every target until the loop ends.
        std::vector<std::shared_ptr<Session>> held;
        held.reserve(targets.size());
        for (Session* target : targets) held.push_back(target->shared_from_this());
        for (const auto& target : held) target->Send(frame);
    }

    void Open(tcp::socket socket) {
        std::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        // The local pointer ends with this statement; from then on the handler set up by Read
        // holds the session.
        std::make_shared<Session>(*this, std::move(socket))->Read();
    }

    AcceptLoop accepting{acceptor, [this](tcp::socket socket) { Open(std::move(socket)); }};
};

HubRelay::HubRelay(const std::string& host, std::uint16_t port, RelayLimits limits)
    : impl_(std::make_unique<Impl>()) {
    // Set before any connection is accepted, because a Session passes maxPending to its cutter
    // when constructed.
    impl_->limits = limits;
    Listen(impl_->acceptor, host, port, "the hub");
    // Read back from the socket, since a requested port of 0 is replaced by one the system picks.
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->accepting.Next();
}

HubRelay::~HubRelay() {
    Stop();
}

std::uint16_t HubRelay::Port() const {
    return impl_->port;
}

void HubRelay::Start() {
    impl_->thread = std::thread([this] { impl_->io.run(); });
}

void HubRelay::Stop() {
    // Covers a relay that was never started or is already stopped, so the destructor may call this
    // again.
    if (!impl_->thread.joinable()) return;
    impl_->io.stop();
    impl_->thread.join();
}

std::size_t HubRelay::Connections() const {
    return impl_->connections;
}
std::size_t HubRelay::Dropped() const {
    return impl_->dropped;
}

}  // namespace server
