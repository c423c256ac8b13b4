#pragma once
// The publish/subscribe relay ("hub"): a connection joins channels with subscribe frames, and every
// publish frame it writes goes unchanged to every member of its channels, the writer included, in the
// order received. A connection that sends an endless frame or stops reading is closed; no other
// connection notices.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "wire/hub_frames.h"

namespace server {

struct RelayLimits {
    std::size_t maxPending = wire::kMaxPendingBytes;     // bytes of one unfinished incoming frame
    std::size_t maxQueued = 4 * wire::kMaxPendingBytes;  // bytes waiting to be written to one reader
    std::size_t maxChannels = 64;                        // channels one connection may join
    std::size_t maxChannelName = 256;
};

class HubRelay {
  public:
    // Binds at once (port 0 picks a free one); throws std::runtime_error when the address is taken.
    HubRelay(const std::string& host, std::uint16_t port, RelayLimits limits = {});
    ~HubRelay();
    HubRelay(const HubRelay&) = delete;
    HubRelay& operator=(const HubRelay&) = delete;

    std::uint16_t Port() const;
    void Start();  // relays on a thread of its own until Stop
    void Stop();

    // Open connections, and connections closed by the relay for breaking a limit.
    std::size_t Connections() const;
    std::size_t Dropped() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
