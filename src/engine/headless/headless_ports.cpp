/*
 * Answers picture, font, audio, HTTP and socket calls from memory and records much of what was
 * asked, so that a caller can inspect it. Picture sizes come from a table with a default, glyph
 * sizes from fixed ratios. HTTP replies wait for Flush, while socket traffic and close events run
 * as direct calls inside Connect, Send and Close.
 */
#include "engine/headless/headless_ports.h"

namespace engine::headless {

ImageRegion Images::Image(const std::string& path) {
    requested.insert(path);
    ImageRegion r;
    r.page = 0;
    // A missing picture still carries page 0 and a size, so found alone tells it apart.
    r.found = !missing.contains(path);
    auto it = sizes.find(path);
    r.size = it != sizes.end() ? it->second : Vec2{64, 64};
    return r;
}

ImageRegion Images::Upload(const std::string& name, int width, int height, const std::uint8_t*) {
    sizes[name] = {static_cast<float>(width), static_cast<float>(height)};
    // Size and presence are settled before Image runs, so the returned region is found and has the
    // new size. The pixels are not kept.
    missing.erase(name);
    return Image(name);
}

GlyphInfo Fonts::Glyph(FontFace, int pixelSize, char32_t codepoint) {
    GlyphInfo g;
    float w = codepoint == U' ' ? 0.3f * pixelSize : 0.55f * pixelSize;
    g.advance = w;
    // A space advances the pen but keeps the default region. At size 20 a letter is 11 wide and 16
    // high, while a space advances 6.
    if (codepoint != U' ') {
        g.region.page = 0;
        g.region.found = true;
        g.region.size = {w, 0.8f * pixelSize};
        g.bearing = {0, 0.8f * pixelSize};
    }
    return g;
}

FontMetrics Fonts::Metrics(FontFace, int pixelSize) {
    return {0.9f * pixelSize, 0.3f * pixelSize, 1.2f * pixelSize};
}

int Audio::PlaySound(const std::string& name, float, bool loop) {
    played.push_back(name);
    int channel = next_++;
    // Only looping channels are remembered, so stopping a one-shot sound changes nothing.
    if (loop) loops.insert(channel);
    return channel;
}

void Audio::StopChannel(int channel) {
    loops.erase(channel);
}

void Audio::PlayMusic(const std::string& name, float) {
    music = name;
}

void Http::Send(HttpRequest request, std::function<void(HttpResponse)> done) {
    sent.push_back(request);
    pending_.emplace_back(std::move(request), std::move(done));
}

void Http::Flush() {
    // The queue is moved out first, so a request sent from within done waits for the next Flush
    // instead of growing the queue being walked.
    auto round = std::move(pending_);
    pending_.clear();
    for (auto& [request, done] : round) {
        HttpResponse response;
        if (responder)
            response = responder(request);
        else
            response.error = "no connection";
        done(response);
    }
}

namespace {
class MemorySocket : public Socket {
  public:
    std::function<void(std::string)> toServer;
    std::function<void()> onClose;
    bool open = true;
    void Send(std::string bytes) override {
        if (open && toServer) toServer(std::move(bytes));
    }
    // Bytes reach the server at once, so they are written as Send returns.
    void Send(std::string bytes, std::function<void(const std::string& error)> written) override {
        // Read before sending, because code reached through toServer may close this socket before
        // the call returns.
        const bool sent = open && toServer;
        Send(std::move(bytes));
        if (written) written(sent ? "" : "closed");
    }
    void Close() override {
        if (!open) return;
        // Cleared before the callback, so a Close made from inside onClose returns at once.
        open = false;
        if (onClose) onClose();
    }
    bool Connected() const override { return open; }
};
}  // namespace

// Reports the outcome before returning, so the callbacks run while the caller does not yet hold
// the socket. A failed attempt still returns a socket, one that is not open.
std::unique_ptr<Socket> Sockets::Connect(const std::string& host, int port, SocketCallbacks callbacks) {
    auto socket = std::make_unique<MemorySocket>();
    // Names under the reserved top-level domain ".invalid" never resolve.
    if (host.ends_with(".invalid")) {
        socket->open = false;
        if (callbacks.unresolved)
            callbacks.unresolved("host not found");
        else if (callbacks.connected)
            callbacks.connected(false, "host not found");
        return socket;
    }
    auto it = listeners_.find({host, port});
    if (it == listeners_.end()) {
        socket->open = false;
        if (callbacks.connected) callbacks.connected(false, "connection refused");
        return socket;
    }
    auto cb = std::make_shared<SocketCallbacks>(std::move(callbacks));
    auto* raw = socket.get();
    // Shared by both closing paths, so closed is reported at most once whichever side ends first,
    // and later bytes from the server are dropped.
    auto alive = std::make_shared<bool>(true);
    Connection connection;
    connection.toClient = [cb, alive](std::string bytes) {
        if (*alive && cb->received) cb->received(std::move(bytes));
    };
    connection.close = [cb, alive] {
        if (*alive && cb->closed) {
            *alive = false;
            cb->closed("closed by peer");
        }
    };
    raw->toServer = it->second(connection);
    raw->onClose = [cb, alive] {
        if (*alive) {
            *alive = false;
            if (cb->closed) cb->closed("closed");
        }
    };
    if (cb->connected) cb->connected(true, {});
    return socket;
}

}  // namespace engine::headless
