#pragma once
// A relay in memory for hub tests: connections on the headless network, the real frame cutter, every
// publish written back to every member of the channel at once. A test may also write raw bytes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/headless_ports.h"
#include "wire/hub_frames.h"

namespace hubtest {

struct TestRelay {
    struct Peer {
        engine::headless::Sockets::Connection connection;
        wire::FrameCutter cutter;
        std::vector<std::string> channels;
        std::string received;  // every byte the client wrote
        bool open = true;
    };
    std::vector<std::shared_ptr<Peer>> peers;

    void Listen(engine::headless::Sockets& sockets, const std::string& host, int port) {
        sockets.Listen(host, port, [this](engine::headless::Sockets::Connection connection) {
            auto peer = std::make_shared<Peer>();
            peer->connection = std::move(connection);
            peers.push_back(peer);
            std::weak_ptr<Peer> weak = peer;
            return [this, weak](std::string bytes) {
                auto p = weak.lock();
                if (!p) return;
                p->received += bytes;
                for (auto& frame : p->cutter.Feed(bytes).frames) {
                    if (frame.kind == wire::FrameKind::Subscribe) {
                        p->channels.push_back(frame.body);
                        continue;
                    }
                    for (auto& other : peers)
                        for (auto& channel : other->channels)
                            if (other->open && std::find(p->channels.begin(), p->channels.end(), channel) !=
                                                   p->channels.end()) {
                                other->connection.toClient(wire::PublishFrame(frame.body));
                                break;
                            }
                }
            };
        });
    }
};

}  // namespace hubtest
