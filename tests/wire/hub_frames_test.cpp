/*
 * Feeds byte streams to the frame cutter and checks which frames come out, when they come out and
 * how much the cutter still holds. The encoders build most of the streams, so both directions have
 * to agree on the markers. A cutter keeps its state between reads, which is why a test that needs
 * a clean start makes a new one. Where bytes belong to no frame, the tests require that they are
 * dropped and delay nothing behind them.
 */
#include "wire/hub_frames.h"

#include <gtest/gtest.h>

using wire::Frame;
using wire::FrameCutter;
using wire::FrameKind;

namespace {

// Passes on the frames alone and drops the overflow flag; the tests of the length limit call Feed
// themselves to see it.
std::vector<Frame> FeedAll(FrameCutter& cutter, std::string_view bytes) {
    return cutter.Feed(bytes).frames;
}

}  // namespace

TEST(HubFrames, EncodersWrapTheirBodyInMarkers) {
    EXPECT_EQ(wire::SubscribeFrame("qz7"), "__SUBSCRIBE__qz7__ENDSUBSCRIBE__");
    EXPECT_EQ(wire::PublishFrame("{}"), "__JSON__START__{}__JSON__END__");
}

TEST(HubFrames, CutsFramesInOrderAndDropsStrayBytes) {
    // A cutter made without arguments reads both kinds of frame, as the expected list shows.
    FrameCutter cutter;
    const std::string stream = "noise" + wire::SubscribeFrame("tarvik_3") + "x" +
                               wire::PublishFrame(R"({"a":1})") + wire::PublishFrame("{}");
    const auto frames = FeedAll(cutter, stream);
    const std::vector<Frame> expected{
        {FrameKind::Subscribe, "tarvik_3"}, {FrameKind::Publish, R"({"a":1})"}, {FrameKind::Publish, "{}"}};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(cutter.PendingBytes(), 0u);
}

TEST(HubFrames, JoinsAFrameSplitAtEveryPossibleByte) {
    // The first body holds a subscribe marker as plain text: inside an open publish frame it must
    // not start another frame.
    const std::string stream =
        wire::PublishFrame(R"({"m":"__SUBSCRIBE__ inside"})") + wire::PublishFrame("[1]");
    // The end is included, so the first and the last cut give one empty read and one whole one.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameCutter cutter;
        auto frames = FeedAll(cutter, std::string_view(stream).substr(0, cut));
        const auto rest = FeedAll(cutter, std::string_view(stream).substr(cut));
        frames.insert(frames.end(), rest.begin(), rest.end());
        ASSERT_EQ(frames.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(frames[0].body, R"({"m":"__SUBSCRIBE__ inside"})");
        EXPECT_EQ(frames[1].body, "[1]");
    }
}

TEST(HubFrames, BytesOutsideFramesDoNotAccumulate) {
    FrameCutter cutter;
    const std::string junk(100000, 'j');
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(FeedAll(cutter, junk).empty());
    // What may stay behind is less than a start marker, since only a marker's beginning is worth
    // keeping for the next read.
    EXPECT_LT(cutter.PendingBytes(), wire::kPublishStart.size());
    // A start marker split over the junk's end and the next read still counts.
    FeedAll(cutter, "__JSON_");
    EXPECT_EQ(FeedAll(cutter, "_START__{}__JSON__END__"), (std::vector<Frame>{{FrameKind::Publish, "{}"}}));
}

TEST(HubFrames, AStraySubscribeMarkerHoldsBackNoLaterFrame) {
    const std::string stray = "x__SUBSCRIBE__y";
    const std::string later = wire::PublishFrame(R"({"a":1})") + wire::PublishFrame("{}");
    // Shared by the cases below, as a stray marker must not change which publish frames are found.
    const std::vector<Frame> both{{FrameKind::Publish, R"({"a":1})"}, {FrameKind::Publish, "{}"}};
    struct Case {
        const char* name;
        wire::FramesRead reads;
        std::string stream;
        std::vector<Frame> expected;
    };
    const Case cases[] = {
        {"client", wire::FramesRead::PublishOnly, stray + later, both},
        {"relay", wire::FramesRead::PublishAndSubscribe, stray + later, both},
        // Later a real subscribe frame is still read whole, even after a stray marker.
        {"relay, then a subscribe",
         wire::FramesRead::PublishAndSubscribe,
         stray + later + wire::SubscribeFrame("qz4"),
         {both[0], both[1], {FrameKind::Subscribe, "qz4"}}},
        // A client never takes a subscribe frame for one of its own.
        {"client, a whole subscribe frame", wire::FramesRead::PublishOnly,
         wire::SubscribeFrame("qz4") + later, both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameCutter cutter(wire::kMaxPendingBytes, c.reads);
        // Byte by byte: each frame comes out as soon as its last byte is in.
        std::vector<Frame> frames;
        // Counts bytes, not an index, so 0 can mean that no frame has come out yet. Without that
        // check a later byte would overwrite it while one frame is still the total.
        std::size_t afterFirst = 0;
        for (std::size_t i = 0; i < c.stream.size(); ++i) {
            auto got = FeedAll(cutter, std::string_view(c.stream).substr(i, 1));
            frames.insert(frames.end(), got.begin(), got.end());
            if (frames.size() == 1 && afterFirst == 0) afterFirst = i + 1;
        }
        EXPECT_EQ(frames, c.expected);
        // In each case the first frame is a publish frame, so it is due at the first end marker's
        // last byte. For the stray streams that is 15 stray bytes and a frame of 15 + 7 + 13, so
        // byte 50.
        EXPECT_EQ(afterFirst, c.stream.find(wire::kPublishEnd) + wire::kPublishEnd.size());
        EXPECT_EQ(cutter.PendingBytes(), 0u);
    }
}

TEST(HubFrames, AFrameLongerThanTheLimitIsDroppedAndReported) {
    FrameCutter cutter(64);
    auto result = cutter.Feed(std::string(wire::kPublishStart) + std::string(40, 'x'));
    EXPECT_FALSE(result.overflow);
    // The first read left 15 + 40 = 55 bytes pending, within 64; these 40 more make 95 with no end
    // marker, so the pending bytes are given up.
    result = cutter.Feed(std::string(40, 'y'));
    EXPECT_TRUE(result.overflow);
    EXPECT_EQ(cutter.PendingBytes(), 0u);
    // The tail of the dropped frame is stray bytes; the cutter finds the next frame after it.
    result = cutter.Feed(std::string(10, 'z') + std::string(wire::kPublishEnd) + wire::PublishFrame("{}"));
    EXPECT_EQ(result.frames, (std::vector<Frame>{{FrameKind::Publish, "{}"}}));
    // A long frame that arrives whole in one read is refused the same way.
    result = cutter.Feed(wire::PublishFrame(std::string(80, 'w')) + wire::PublishFrame("[]"));
    // One result can carry both the overflow flag and frames: the long frame is lost, the short
    // one behind it is not.
    EXPECT_TRUE(result.overflow);
    EXPECT_EQ(result.frames, (std::vector<Frame>{{FrameKind::Publish, "[]"}}));
}

TEST(HubFrames, DefaultLimitIsOneMebibyte) {
    FrameCutter cutter;
    // The markers add 15 + 13 = 28 bytes, so the whole frame stays 72 bytes under the limit.
    const std::string body(wire::kMaxPendingBytes - 100, 'b');
    const auto whole = cutter.Feed(wire::PublishFrame(body));
    ASSERT_EQ(whole.frames.size(), 1u);
    EXPECT_EQ(whole.frames[0].body.size(), body.size());
    EXPECT_TRUE(
        cutter.Feed(std::string(wire::kPublishStart) + std::string(wire::kMaxPendingBytes, 'b')).overflow);
}
