#include "wire/hub_frames.h"

#include <algorithm>

namespace wire {

std::string SubscribeFrame(std::string_view channel) {
    std::string out;
    out.reserve(kSubscribeStart.size() + channel.size() + kSubscribeEnd.size());
    out.append(kSubscribeStart).append(channel).append(kSubscribeEnd);
    return out;
}

std::string PublishFrame(std::string_view json) {
    std::string out;
    out.reserve(kPublishStart.size() + json.size() + kPublishEnd.size());
    out.append(kPublishStart).append(json).append(kPublishEnd);
    return out;
}

namespace {

// Length of the longest tail of `text` that is a proper beginning of `marker`: such a tail may be the
// first half of a marker that the next read completes.
std::size_t MarkerPrefixTail(std::string_view text, std::string_view marker) {
    for (std::size_t n = std::min(text.size(), marker.size() - 1); n > 0; --n) {
        if (text.substr(text.size() - n) == marker.substr(0, n)) return n;
    }
    return 0;
}

}  // namespace

FrameCutter::Result FrameCutter::Feed(std::string_view bytes) {
    Result result;
    pending_.append(bytes);
    const bool subscribes = reads_ == FramesRead::PublishAndSubscribe;
    for (;;) {
        const std::string_view view = pending_;
        const std::size_t publish = view.find(kPublishStart);
        const std::size_t subscribe = subscribes ? view.find(kSubscribeStart) : std::string_view::npos;
        const std::size_t start = std::min(publish, subscribe);
        if (start == std::string_view::npos) {
            // No frame has begun: keep only what could still become a start marker.
            std::size_t keep = MarkerPrefixTail(view, kPublishStart);
            if (subscribes) keep = std::max(keep, MarkerPrefixTail(view, kSubscribeStart));
            pending_.erase(0, pending_.size() - keep);
            break;
        }
        const bool isPublish = start == publish;
        const std::string_view open = isPublish ? kPublishStart : kSubscribeStart;
        const std::string_view close = isPublish ? kPublishEnd : kSubscribeEnd;
        pending_.erase(0, start);  // stray bytes before the frame belong to nothing
        const std::size_t end = std::string_view(pending_).find(close, open.size());
        if (!isPublish) {
            const std::size_t next = std::string_view(pending_).find(kPublishStart, open.size());
            if (next != std::string_view::npos && (end == std::string_view::npos || next < end)) {
                pending_.erase(0, open.size());
                continue;
            }
        }
        if (end == std::string_view::npos) {
            if (pending_.size() > maxPending_) {
                pending_.clear();
                result.overflow = true;
            }
            break;
        }
        if (end + close.size() > maxPending_) {  // whole, but longer than any frame may be
            pending_.erase(0, end + close.size());
            result.overflow = true;
            continue;
        }
        result.frames.push_back({isPublish ? FrameKind::Publish : FrameKind::Subscribe,
                                 pending_.substr(open.size(), end - open.size())});
        pending_.erase(0, end + close.size());
    }
    return result;
}

}  // namespace wire
