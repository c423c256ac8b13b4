/*
 * Checks how EventsServer passes typed events to listeners through hosts placed on its own object,
 * and how StringEvent passes plain strings without a world. The Bus fixture makes its own "Events"
 * object and never loads "Main", so its bus is separate from CoreWorld's, which stays null.
 */
#include <gtest/gtest.h>

#include "core/events/events_server.h"
#include "core_fixture.h"

namespace tarvik {
namespace {

using testing::CoreWorld;

struct Bus : ::testing::Test {
    Bus() {
        auto& o = f.world.CreateRoot("Events");
        bus = &o.Add<EventsServer>();
        o.Add<PlayerEventHost>("profile");
    }
    CoreWorld f;
    EventsServer* bus;
};

TEST_F(Bus, AClassWithoutAHostFailsEveryOperation) {
    // ADD_FAILURE records and carries on, so all three operations are tried even when one fails to
    // throw.
    auto expectMissing = [](auto&& operation) {
        try {
            operation();
            ADD_FAILURE() << "no exception";
        } catch (const EventsServerException& e) {
            EXPECT_STREQ(e.what(), "Event host of TestEvent is not detected");
        }
    };
    expectMissing([&] { bus->AddListener<TestEvent>([](const TestEvent&) {}); });
    expectMissing([&] { bus->RemoveListener<TestEvent>(1); });
    expectMissing([&] { bus->Invoke(TestEvent{}); });
}

TEST_F(Bus, AHostWithoutItsInvokerIsReportedButStillServes) {
    // The host goes on the bus's own object, where the bus finds it. It is added without the name
    // PlayerEventHost gets, and the world catches the resulting exception instead of passing it to
    // the test.
    auto& host = bus->Owner().Add<TestEventHost>();
    ASSERT_EQ(f.world.ExceptionCount(), 1);
    EXPECT_NE(f.world.ExceptionLog()[0].find("Invoker is not defined for event 'TestEvent'"),
              std::string::npos);
    std::string phase;
    bus->AddListener<TestEvent>([&](const TestEvent& e) { phase = e.phase; });
    bus->Invoke(TestEvent{});
    EXPECT_EQ(phase, "began");
    EXPECT_TRUE(host.IsAlive());
}

TEST_F(Bus, ListenersRunInOrderInsideInvokeAfterTheTraceLine) {
    std::vector<std::string> seen;
    // Replaces the fixture's sink so that log lines and listener calls land in one list and their
    // relative order can be compared.
    f.world.logSink = [&](engine::LogLevel, const std::string& line) { seen.push_back("log " + line); };
    auto first = bus->AddListener<PlayerEvent>(
        [&](const PlayerEvent& e) { seen.push_back("first " + std::to_string(e.level)); });
    bus->AddListener<PlayerEvent>(
        [&](const PlayerEvent& e) { seen.push_back("second " + std::to_string(e.level)); });
    bus->RemoveListener<PlayerEvent>(first + 100);  // never handed out

    bus->Invoke(PlayerEvent{PlayerEvent::EventName::NewLevel, 4});
    bus->debugTrace = true;
    bus->Invoke(PlayerEvent{PlayerEvent::EventName::NewLevel, 5});
    bus->RemoveListener<PlayerEvent>(first);
    bus->Invoke(PlayerEvent{PlayerEvent::EventName::NewLevel, 6});
    // Level 4 has no trace because debugTrace was still off, and level 6 reaches just the second
    // listener.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "first 4", "second 4",                                                          //
                        "log EVENT: PlayerEvent\nname: NewLevel   level: 5   ", "first 5", "second 5",  //
                        "log EVENT: PlayerEvent\nname: NewLevel   level: 6   ", "second 6"}));
}

TEST(StringEvents, CallInSubscriptionOrderAndForgetRemovedListeners) {
    StringEvent channel;
    std::string heard;
    auto a = channel.AddListener([&](const std::string& s) { heard += "a:" + s + " "; });
    channel.AddListener([&](const std::string& s) { heard += "b:" + s + " "; });
    channel.Invoke("new_turn");
    channel.RemoveListener(a);
    channel.Invoke("card_is_beaten");
    EXPECT_EQ(heard, "a:new_turn b:new_turn b:card_is_beaten ");
}

}  // namespace
}  // namespace tarvik
