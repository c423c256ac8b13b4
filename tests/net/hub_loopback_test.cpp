// The hub client over real sockets to the real relay on loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "engine/headless/headless_ports.h"
#include "engine/world.h"
#include "net/hub_client.h"
#include "platform/net/asio_sockets.h"
#include "server/core/hub_relay.h"
#include "wire/hub_message.h"

using namespace tarvik;

namespace {

// Texts collected by a receiver on a socket thread while the test thread reads them. Every access
// to texts has to hold the mutex.
struct Received {
    std::mutex mutex;
    std::vector<std::string> texts;
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return texts.size();
    }
};

// Steps the worlds until the condition holds or five seconds of wall time pass; the frames hand the
// socket threads' work over as the game does.
template <class F>
bool StepUntil(std::vector<engine::World*> worlds, F done) {
    // The condition is tested before the deadline, so one that already holds returns without a
    // step, and one met by the last step still counts. No world is made current here; a condition
    // that calls a client opens its own scope.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        for (auto* w : worlds) w->Step(0.001);
    }
    return true;
}

}  // namespace

TEST(HubLoopback, TwoClientsOnOneChannelBothGetEveryFrameInOrder) {
    // Port 0 lets the system pick a free port, so runs do not collide. The clients must therefore
    // take the number from relay.Port() after Start.
    server::HubRelay relay("127.0.0.1", 0);
    relay.Start();
    auto sockets = std::make_shared<platform::AsioSockets>();
    engine::headless::HeadlessPorts portsA, portsB;
    portsA.sockets = portsB.sockets = nullptr;
    auto makePorts = [&](engine::headless::HeadlessPorts& p, const char* id) {
        p.device->deviceId = id;
        auto ports = p.Make();
        // Replaces the headless sockets with the shared real ones, while the rest of the ports
        // stay headless.
        ports.sockets = sockets;
        return ports;
    };
    engine::World a(makePorts(portsA, "a"), 1), b(makePorts(portsB, "b"), 2);
    Received atA, atB;
    HubClient *clientA, *clientB;
    {
        engine::World::Scope scope(a);
        clientA = &a.CreateRoot("Main").Add<HubClient>("127.0.0.1", relay.Port());
    }
    {
        engine::World::Scope scope(b);
        clientB = &b.CreateRoot("Main").Add<HubClient>("127.0.0.1", relay.Port());
    }
    clientA->AddReceiver([&](const std::string& t) {
        std::lock_guard lock(atA.mutex);
        atA.texts.push_back(t);
    });
    clientB->AddReceiver([&](const std::string& t) {
        std::lock_guard lock(atB.mutex);
        atB.texts.push_back(t);
    });
    {
        engine::World::Scope scope(a);
        clientA->ConnectToTheServer("ololo");
    }
    {
        engine::World::Scope scope(b);
        clientB->ConnectToTheServer("ololo");
    }
    ASSERT_TRUE(StepUntil({&a, &b}, [&] { return clientA->IsOnline() && clientB->IsOnline(); }));
    // The subscribe is written right after the connect; a marker frame tells when both are members.
    ASSERT_TRUE(StepUntil({&a, &b}, [&] {
        engine::World::Scope scope(a);
        // The relay keeps nothing for later members, so a ping sent before b has joined is lost,
        // and it is repeated until one arrives. The writer's own subscribe travels ahead of its
        // ping on the same connection, so by then both are members.
        if (atB.Count() == 0) clientA->Publish("{\"ping\":1}");
        return atB.Count() > 0;
    }));
    // Copies out the numbered frames under the lock. The filter is needed because an unknown
    // number of pings was sent, and some may still arrive among the numbered ones.
    auto numbered = [](Received& r) {
        std::lock_guard lock(r.mutex);
        std::vector<std::string> out;
        for (auto& t : r.texts)
            if (t.starts_with("{\"n\"")) out.push_back(t);
        return out;
    };
    {
        engine::World::Scope scope(a);
        // All 200 go out without a step in between, so frames can run together in the stream and
        // the receiving side has to cut them apart.
        for (int i = 0; i < 200; ++i) clientA->Publish("{\"n\":" + std::to_string(i) + "}");
    }
    ASSERT_TRUE(
        StepUntil({&a, &b}, [&] { return numbered(atA).size() == 200 && numbered(atB).size() == 200; }));
    const auto tailA = numbered(atA), tailB = numbered(atB);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(tailA[i], "{\"n\":" + std::to_string(i) + "}");
    EXPECT_EQ(tailA, tailB);  // the writer gets its own frames back, like every member
}

TEST(HubLoopback, DisconnectWritesOutWhatWasPublishedFirst) {
    server::HubRelay relay("127.0.0.1", 0);
    relay.Start();
    auto sockets = std::make_shared<platform::AsioSockets>();
    engine::headless::HeadlessPorts pa, pb;
    auto pA = pa.Make(), pB = pb.Make();
    pA.sockets = pB.sockets = sockets;
    pb.device->deviceId = "b";
    engine::World a(pA, 1), b(pB, 2);
    HubClient *clientA, *clientB;
    Received atB;
    {
        engine::World::Scope scope(a);
        clientA = &a.CreateRoot("Main").Add<HubClient>("127.0.0.1", relay.Port());
        clientA->ConnectToTheServer("qz1");
    }
    {
        engine::World::Scope scope(b);
        clientB = &b.CreateRoot("Main").Add<HubClient>("127.0.0.1", relay.Port());
        // Added before the connect, so no frame can arrive while nobody is listening.
        clientB->AddReceiver([&](const std::string& t) {
            std::lock_guard lock(atB.mutex);
            atB.texts.push_back(t);
        });
        clientB->ConnectToTheServer("qz1");
    }
    ASSERT_TRUE(StepUntil({&a, &b}, [&] {
        engine::World::Scope scope(a);
        // Waits for IsOnline because a publish without a connection is dropped, then repeats until
        // b has joined and received one.
        if (clientA->IsOnline() && atB.Count() == 0) clientA->Publish("{}");
        return atB.Count() > 0;
    }));
    {
        // The last move of a game, then leaving the hub at once.
        engine::World::Scope scope(a);
        clientA->Publish("{\"a\":\"iam_done\"}");
        // No step separates the publish from the disconnect, so closing has to write out pending
        // bytes first; dropping them would lose the final message and time out below.
        clientA->DisconnectFromTheChannel();
    }
    ASSERT_TRUE(StepUntil({&a, &b}, [&] {
        std::lock_guard lock(atB.mutex);
        // back() needs a non-empty list, which the previous wait guarantees. Leftover {} frames
        // were written earlier on the same connection, so the final message ends up last. The lock
        // is released before each step, which lets the receiver append.
        return atB.texts.back() == "{\"a\":\"iam_done\"}";
    }));
}
