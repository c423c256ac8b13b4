/*
 * Runs HubClient, Online and the hub test panel against an in-memory relay and checks frame
 * cutting, subscribing, failed and repeated connects, the size limit and owner ids. Hub joins one
 * client to a TestRelay: what the client writes goes through the relay's cutter, and publishes
 * come back through a peer's toClient, which tests also call directly to send raw bytes. HubClient
 * receivers run inside that call, whereas Online's listener waits for the next world step, and the
 * checks are placed accordingly.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/headless/headless_ports.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "hub_fixture.h"
#include "net/hub_client.h"
#include "net/hub_test_panel.h"
#include "net/online.h"
#include "wire/hub_message.h"

using namespace tarvik;

namespace {

// The containers and the relay are declared before ports and world, so they are destroyed after
// them, and anything delivered while the world goes down still lands in live objects.
struct Hub {
    std::vector<std::string> texts;
    std::vector<std::string> log;
    hubtest::TestRelay relay;
    engine::headless::HeadlessPorts ports;
    engine::World world{ports.Make(), 3};
    HubClient* client = nullptr;

    Hub() {
        world.logSink = [this](engine::LogLevel, const std::string& line) { log.push_back(line); };
        // Only serverName is set on the client, so this port has to equal the client's default.
        relay.Listen(*ports.sockets, "relay", 1337);
        engine::World::Scope scope(world);
        client = &world.CreateRoot("Main").Add<HubClient>();
        client->serverName = "relay";
        client->AddReceiver([this](const std::string& text) { texts.push_back(text); });
        world.Step(0.016);
    }
    bool Logged(const std::string& text) const {
        return std::any_of(log.begin(), log.end(),
                           [&](auto& l) { return l.find(text) != std::string::npos; });
    }
    // The scope lasts just for the call and one step, so a test with two Hubs always acts in the
    // right world. The step runs work that fn left for the next frame.
    void Do(const std::function<void()>& fn) {
        engine::World::Scope scope(world);
        fn();
        world.Step(0.016);
    }
};

}  // namespace

TEST(HubClient, CutsFramesAcrossReadsAndDropsStrayBytes) {
    Hub hub;
    hub.Do([&] { hub.client->ConnectToTheServer("ololo"); });
    ASSERT_EQ(hub.relay.peers.size(), 1u);
    auto& to = hub.relay.peers[0]->connection.toClient;
    to(wire::PublishFrame("{\"a\":1}") + wire::PublishFrame("{\"b\":2}"));  // two in one read
    to("junk" + std::string(wire::kPublishStart) + "{\"c\"");               // stray bytes, then half a frame
    // The count stays at 2: the stray bytes produced no text and the half frame is held back until
    // its end marker arrives.
    EXPECT_EQ(hub.texts.size(), 2u);
    to(":3}" + std::string(wire::kPublishEnd));
    EXPECT_EQ(hub.texts, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"}));
    EXPECT_EQ(hub.client->PendingBytes(), 0u);
    // A stray subscribe marker is bytes like any other to a client: the frame after it comes at once.
    to("__SUBSCRIBE__tarvik_1" + wire::PublishFrame("{\"d\":4}"));
    EXPECT_EQ(hub.texts.back(), "{\"d\":4}");
    hub.Do([] {});
    EXPECT_TRUE(hub.Logged("Message is: __SUBSCRIBE__tarvik_1"));
    EXPECT_TRUE(hub.Logged("BeginReceive"));
}

TEST(HubClient, SubscribesAndGetsItsOwnPublishBack) {
    Hub hub;
    // Publishing before any connect is logged and dropped. It neither opens a connection nor is
    // kept for later, as the exact comparison of received bytes below shows.
    hub.Do([&] { hub.client->Publish("{}"); });
    EXPECT_TRUE(hub.Logged("Socket not initialized"));
    EXPECT_TRUE(hub.relay.peers.empty());

    hub.Do([&] { hub.client->ConnectToTheServer("ololo"); });
    EXPECT_TRUE(hub.client->IsOnline());
    EXPECT_EQ(hub.relay.peers[0]->received, wire::SubscribeFrame("ololo"));
    EXPECT_TRUE(hub.Logged("OnCompleted: Success"));
    hub.Do([&] { hub.client->Publish("{\"x\":1}"); });
    // The relay writes to every member of the channel, the sender included, and HubClient does not
    // filter its own messages. Dropping echoes is left to Online.
    EXPECT_EQ(hub.texts, std::vector<std::string>{"{\"x\":1}"});
}

TEST(HubClient, RefusedConnectReportsTheErrorAndSubscribesNothing) {
    Hub hub;
    auto wrapper = std::make_shared<HubWrapperLink>();
    std::vector<std::string> statuses;
    wrapper->report = [&](const std::string& s) { statuses.push_back(s); };
    hub.client->SetWrapper(wrapper);
    hub.client->serverName = "nowhere";
    hub.Do([&] { hub.client->ConnectToTheServer("ololo"); });
    ASSERT_EQ(statuses.size(), 1u);
    // The exact error text is left open; it only has to differ from the word reported on success.
    EXPECT_NE(statuses[0], "Success");
    EXPECT_FALSE(wrapper->connected);
    EXPECT_FALSE(hub.client->IsOnline());
    // After the refused connect the client runs into the same guard as a publish without a
    // connection.
    EXPECT_TRUE(hub.Logged("Socket not initialized"));
    EXPECT_FALSE(hub.Logged("OnCompleted"));  // no subscribe write was made

    // A name that does not resolve is only logged: the wrapper hears nothing.
    hub.client->serverName = "relay.invalid";
    hub.Do([&] { hub.client->ConnectToTheServer("ololo"); });
    EXPECT_EQ(statuses.size(), 1u);
    EXPECT_TRUE(hub.Logged("SOCKET EXCEPTION: host not found"));
    EXPECT_FALSE(hub.client->IsOnline());
}

TEST(HubClient, ANewConnectClosesTheOldConnectionAndJoinsOnlyTheNewChannel) {
    Hub hub;
    hub.Do([&] { hub.client->ConnectToTheServer("one"); });
    hub.Do([&] { hub.client->ConnectToTheServer("two"); });
    // Peers are stored in the order they connected and stay in the list after closing, so index 0
    // is the old connection and 1 the new one.
    ASSERT_EQ(hub.relay.peers.size(), 2u);
    EXPECT_EQ(hub.relay.peers[1]->received, wire::SubscribeFrame("two"));
    // The old connection is closed: what the relay writes to it no longer reaches the receivers.
    hub.relay.peers[0]->connection.toClient(wire::PublishFrame("{\"old\":1}"));
    EXPECT_TRUE(hub.texts.empty());

    hub.Do([&] { hub.client->DisconnectFromTheChannel(); });
    EXPECT_FALSE(hub.client->IsOnline());
    EXPECT_TRUE(hub.client->channel.empty());
    hub.Do([&] { hub.client->ConnectToTheServer("three"); });
    // An exact match shows that neither "one" nor "two" is joined again after the disconnect
    // cleared the channel.
    EXPECT_EQ(hub.relay.peers[2]->received, wire::SubscribeFrame("three"));
}

TEST(HubClient, AFrameThatNeverEndsIsCutOffAtTheLimit) {
    Hub hub;
    hub.Do([&] { hub.client->ConnectToTheServer("ololo"); });
    auto& to = hub.relay.peers[0]->connection.toClient;
    to(std::string(wire::kPublishStart));
    const std::string chunk(8142, 'x');
    // The loop ends only once sent exceeds the limit, so the bytes written are sure to cross it
    // whatever its value, and no end marker is among them.
    for (std::size_t sent = 0; sent <= wire::kMaxPendingBytes; sent += chunk.size()) to(chunk);
    EXPECT_LE(hub.client->PendingBytes(), wire::kMaxPendingBytes);
    // The connection was given up: later frames on it are not delivered.
    to(wire::PublishFrame("{}"));
    EXPECT_TRUE(hub.texts.empty());
}

TEST(HubClient, OwnerIdIsThirtyTwoHexDigitsAndDiffersBetweenDevicesAndSeconds) {
    // Builds a whole device for each id. The world's second argument is the same each time, so
    // only the clock or the device id can make two results differ.
    auto make = [](double time, std::string device) {
        engine::headless::HeadlessPorts ports;
        ports.device->unixTime = time;
        ports.device->deviceId = std::move(device);
        engine::World world(ports.Make(), 1);
        engine::World::Scope scope(world);
        return world.CreateRoot("Main").Add<HubClient>().ownerID;
    };
    const std::string a = make(1767000000, "a");
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(a, make(1767000000, "a"));
    EXPECT_NE(a, make(1767000001, "a"));
    EXPECT_NE(a, make(1767000000, "b"));
    // A fixed digest pins the algorithm and its lower-case hex form; the checks above would still
    // pass if another hash of the same length were used.
    EXPECT_EQ(HubClient::ComputeHash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Online, DropsItsOwnEchoAndHandsOthersOverInOrderAtTheNextFrame) {
    Hub a, b;
    // Both devices on one relay: b connects to a's network.
    b.client->serverName = "relay";
    Online* onA = nullptr;
    std::vector<std::string> seen;
    a.Do([&] {
        onA = &a.world.CreateRoot("Scene").Add<Online>();
        onA->listener.Add([&](const std::string& act, const std::string& m) {
            // Leaves "warm up" messages out of seen, so they cannot disturb the exact list
            // expected below.
            if (act != "warm up") seen.push_back(act + ":" + m);
        });
    });
    onA->Publish("early", "");  // not connected: dropped
    a.Do([&] { onA->ConnectToTheChannel("qz1"); });
    EXPECT_TRUE(onA->IsConnected());
    auto& peer = a.relay.peers[0]->connection.toClient;
    // own and other2 differ only in the sender id, so a drop based on the action or the text would
    // lose both and fail the test.
    wire::HubMessage own{"iam_done", "", a.client->ownerID};
    wire::HubMessage other1{"attack_phase", "412", "someone"};
    wire::HubMessage other2{"iam_done", "", "someone"};
    peer(wire::PublishFrame(wire::ToJson(own)) + wire::PublishFrame(wire::ToJson(other1)) +
         wire::PublishFrame(wire::ToJson(other2)));
    EXPECT_TRUE(seen.empty());  // handed to the main thread, not run on the receive thread
    a.Do([] {});
    EXPECT_EQ(seen, (std::vector<std::string>{"attack_phase:412", "iam_done:"}));
    // Only the subscribe was written, which proves that the early publish was not queued and sent
    // after connecting.
    EXPECT_EQ(a.relay.peers[0]->received, wire::SubscribeFrame("qz1"));
}

TEST(HubTestPanel, TheFirstClientsRequestComesBackToBothConnections) {
    Hub hub;
    engine::SceneObject* panel = nullptr;
    hub.Do([&] {
        panel = &hub.world.CreateRoot("Developer");
        BuildHubTestPanel(*panel);
    });
    auto* test = panel->Get<HubTest>();
    ASSERT_EQ(test->clients.size(), 2u);
    std::vector<std::string> got[2];
    for (int k = 0; k < 2; ++k) {
        test->clients[k]->serverName = "relay";
        // k is captured by value because the receiver outlives the loop variable, while got
        // outlives the loop and is taken by reference.
        test->clients[k]->AddReceiver([&got, k](const std::string& t) { got[k].push_back(t); });
    }
    hub.Do([&] {
        panel->FindDescendant("Connect1")->Get<engine::Button>()->Press();
        panel->FindDescendant("Connect2")->Get<engine::Button>()->Press();
    });
    // Pressed in a separate step after both connects: the relay passes a publish only to those
    // already subscribed, so an earlier press could miss the second client.
    hub.Do([&] { panel->FindDescendant("TestRequest1")->Get<engine::Button>()->Press(); });
    EXPECT_EQ(got[0], std::vector<std::string>{"{}"});
    EXPECT_EQ(got[1], std::vector<std::string>{"{}"});
    EXPECT_TRUE(hub.Logged("SENT"));
}
