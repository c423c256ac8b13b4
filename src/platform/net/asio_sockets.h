#pragma once
// The TCP port on standalone Asio: one io thread resolves, connects, writes and reads for every socket,
// so neither the frame nor the caller ever waits. Callbacks come on that thread. Close writes out what
// was sent before, then closes (bytes that arrive after Close are dropped); a socket whose handle is
// dropped is closed the same way, silently.
//
// Callbacks: `connected` once (false with the reason when resolution or the connection fails, or when
// the socket is closed before it connects; a failed resolution goes to `unresolved` instead when it is
// set); after a successful connect, `received` for each read and
// `closed` once with the reason ("closed" after Close, "closed by peer", or the error).

#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/ports.h"

namespace platform {

class AsioSockets : public engine::SocketPort {
  public:
    struct Options {
        // Bytes sent but not yet written; beyond this the socket is closed, as the peer cannot keep up.
        std::size_t maxPendingBytes = 1 << 20;
        // How long a closing socket waits for the peer to close its side after the last write.
        std::chrono::milliseconds closeGrace{2000};
        // Bytes asked for by each read, one read outstanding at a time: the hub client's receive buffer.
        // A longer message arrives in several reads.
        std::size_t readBytes = 8142;
    };

    AsioSockets();
    explicit AsioSockets(Options options);
    AsioSockets(const AsioSockets&) = delete;
    AsioSockets& operator=(const AsioSockets&) = delete;
    // Closes every socket at once, without callbacks, and joins the io thread. Handles may outlive the
    // port; they then do nothing.
    ~AsioSockets() override;

    std::unique_ptr<engine::Socket> Connect(const std::string& host, int port,
                                            engine::SocketCallbacks callbacks) override;

  private:
    struct Service;
    std::unique_ptr<Service> service_;
};

}  // namespace platform
