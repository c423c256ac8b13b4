#pragma once
// Byte format of the hub relay: the two frame encoders and the cutter that turns a TCP byte stream back
// into frames. Both the relay and the game's hub client use it, so the two sides cannot drift apart.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

inline constexpr std::string_view kSubscribeStart = "__SUBSCRIBE__";
inline constexpr std::string_view kSubscribeEnd = "__ENDSUBSCRIBE__";
inline constexpr std::string_view kPublishStart = "__JSON__START__";
inline constexpr std::string_view kPublishEnd = "__JSON__END__";

// Bytes that may wait for the end of a frame. A frame that does not end within them is cut off.
inline constexpr std::size_t kMaxPendingBytes = std::size_t{1} << 20;

std::string SubscribeFrame(std::string_view channel);
std::string PublishFrame(std::string_view json);

enum class FrameKind { Subscribe, Publish };

struct Frame {
    FrameKind kind = FrameKind::Publish;
    std::string body;  // the channel name or the JSON text, as sent
    bool operator==(const Frame&) const = default;
};

// Which frames a side of the stream cuts: the relay reads both kinds, a client only publish frames (the
// relay sends nothing else), so that to a client "__SUBSCRIBE__" is bytes like any other.
enum class FramesRead { PublishAndSubscribe, PublishOnly };

// Keeps the bytes that do not yet make a whole frame. Bytes outside any frame are dropped; a frame that
// grows past the limit is dropped as well, and the cutter reports it so that the caller can end the
// connection. A subscribe marker followed by a publish frame's start before its own end marker is stray
// (a channel name holds no markers): it is dropped, so that it cannot hold back the frames after it.
class FrameCutter {
  public:
    explicit FrameCutter(std::size_t maxPending = kMaxPendingBytes,
                         FramesRead reads = FramesRead::PublishAndSubscribe)
        : maxPending_(maxPending), reads_(reads) {}

    struct Result {
        std::vector<Frame> frames;
        bool overflow = false;  // a frame outgrew the limit; its bytes were discarded
    };

    Result Feed(std::string_view bytes);
    std::size_t PendingBytes() const { return pending_.size(); }

  private:
    std::size_t maxPending_;
    FramesRead reads_;
    std::string pending_;
};

}  // namespace wire
