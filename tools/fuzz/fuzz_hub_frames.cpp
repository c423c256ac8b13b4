// Hub bytes as they come off a socket, cut at places the input chooses. Every frame the cutter gives must
// come out the same when it is encoded and cut again, and the bytes it keeps never pass its limit.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "wire/hub_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    wire::FrameCutter cutter(4096);
    std::string again;
    std::size_t frames = 0;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        auto result = cutter.Feed(bytes.substr(at, chunk));
        if (cutter.PendingBytes() > 4096) std::abort();
        for (auto& frame : result.frames) {
            ++frames;
            again += frame.kind == wire::FrameKind::Subscribe ? wire::SubscribeFrame(frame.body)
                                                              : wire::PublishFrame(frame.body);
        }
    }
    // The frames encoded once more read back whole and in order.
    wire::FrameCutter second(1 << 20);
    auto result = second.Feed(again);
    if (result.frames.size() != frames || result.overflow) std::abort();
    std::string third;
    for (auto& frame : result.frames)
        third += frame.kind == wire::FrameKind::Subscribe ? wire::SubscribeFrame(frame.body)
                                                          : wire::PublishFrame(frame.body);
    if (third != again) std::abort();
    return 0;
}
