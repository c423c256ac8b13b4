#include "net/hub_client.h"

#include <openssl/evp.h>

#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/world.h"
#include "wire/hub_frames.h"

namespace tarvik {

namespace {

// The relay sends a client publish frames only.
wire::FrameCutter ClientCutter() {
    return wire::FrameCutter(wire::kMaxPendingBytes, wire::FramesRead::PublishOnly);
}

}  // namespace

// The part of the client that socket threads touch. Callbacks hold it, so a late callback after the
// component is gone finds a closed generation and does nothing.
struct HubClient::Shared : std::enable_shared_from_this<HubClient::Shared> {
    mutable std::mutex mutex;
    engine::SocketPort* sockets = nullptr;
    std::shared_ptr<engine::Socket> socket;
    std::uint64_t generation = 0;  // one per connect; callbacks of an older one are ignored
    bool connectedEarly = false;   // the connect completed before Connect returned the socket
    std::string pendingChannel;    // subscribed once the connect completes
    wire::FrameCutter cutter = ClientCutter();
    std::shared_ptr<const std::vector<std::pair<int, Receiver>>> receivers =
        std::make_shared<std::vector<std::pair<int, Receiver>>>();
    int nextToken = 0;
    std::shared_ptr<HubWrapperLink> wrapper;
    std::atomic<bool> online{false};
    std::vector<std::string> log;  // lines from any thread, written out on the main thread in order

    void Log(std::string line) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(line));
    }
    void LogLocked(std::string line) { log.push_back(std::move(line)); }

    // The subscribe step; the caller holds no lock.
    void Subscribe(std::uint64_t gen, const std::string& channelName) {
        std::shared_ptr<engine::Socket> target;
        {
            std::lock_guard lock(mutex);
            LogLocked("ConnectToTheChannel");
            if (gen != generation) return;
            if (!online) {
                LogLocked("Socket not initialized");
                return;
            }
            target = socket;
        }
        const bool started = target && target->Connected();
        Log(fmt::format("Subscribed: {}", started ? "True" : "False"));
        if (!started) return;
        // The socket reads from the moment it connects, so the receive loop is already running when the
        // subscribe write completes; only its outcome is left to tell.
        target->Send(wire::SubscribeFrame(channelName),
                     [self = shared_from_this()](const std::string& error) {
                         self->Log("OnCompleted: " + (error.empty() ? std::string("Success") : error));
                     });
    }

    void Received(std::uint64_t gen, std::string bytes) {
        std::vector<wire::Frame> frames;
        std::shared_ptr<const std::vector<std::pair<int, Receiver>>> round;
        std::shared_ptr<engine::Socket> toClose;
        {
            std::lock_guard lock(mutex);
            if (gen != generation) return;
            LogLocked("------- ReceiveCallback ---------");
            LogLocked(fmt::format("recieved: {}", bytes.size()));
            LogLocked("Message is: " + bytes);
            auto result = cutter.Feed(bytes);
            if (result.overflow) {
                // A frame that never ends would hold memory without bound: the connection is given up.
                LogLocked("SOCKET EXCEPTION: a frame outgrew the pending limit");
                ++generation;
                toClose = std::move(socket);
            }
            frames = std::move(result.frames);
            round = receivers;
        }
        for (const wire::Frame& frame : frames) {
            if (frame.kind != wire::FrameKind::Publish) continue;
            Log("prepare to send to delegate");
            for (const auto& [token, receiver] : *round) {
                try {
                    receiver(frame.body);
                } catch (const std::exception& e) {
                    Log(fmt::format("receiver failed: {}", e.what()));
                }
            }
        }
        if (toClose) {
            toClose->Close();
            return;
        }
        // The socket starts the next read as this returns.
        Log("BeginReceive");
    }
};

HubClient::HubClient() : shared_(std::make_shared<Shared>()) {}

HubClient::HubClient(std::string host, int port) : HubClient() {
    serverName = std::move(host);
    socketPort = port;
}

HubClient::~HubClient() {
    std::shared_ptr<engine::Socket> old;
    {
        std::lock_guard lock(shared_->mutex);
        ++shared_->generation;
        old = std::move(shared_->socket);
    }
    if (old) old->Close();
}

bool HubClient::IsOnline() const {
    return shared_->online;
}

std::uint32_t HubClient::GenerateRandomSeed(std::int64_t unixSeconds, std::string_view model,
                                            std::string_view deviceId) {
    // FNV-1a over the joined text: any fixed hash serves, it only feeds the seed and the owner id.
    const std::string text = std::to_string(unixSeconds) + std::string(model) + std::string(deviceId);
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string HubClient::ComputeHash(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string out;
    for (unsigned int i = 0; i < length; ++i) out += fmt::format("{:02x}", digest[i]);
    return out;
}

void HubClient::Awake() {
    auto& world = GetWorld();
    auto& ports = world.GetPorts();
    shared_->sockets = ports.sockets.get();
    const auto now = ports.device ? static_cast<std::int64_t>(ports.device->UnixTime()) : 0;
    const std::string model = ports.device ? ports.device->Model() : "";
    const std::string id = ports.device ? ports.device->DeviceId() : "";
    const std::uint32_t seed = GenerateRandomSeed(now, model, id);
    world.Rand().Seed(seed);
    const float fraction = world.Rand().Value();
    ownerID = ComputeHash(fmt::format("{:.7f}{}", fraction, seed));
}

void HubClient::Update() {
    FlushLog();
}

void HubClient::OnDestroy() {
    FlushLog();
}

void HubClient::FlushLog() {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(shared_->mutex);
        lines.swap(shared_->log);
    }
    for (auto& line : lines) engine::Debug("HubClient: {}", line);
}

void HubClient::ConnectToTheServer(const std::string& channelToConnect) {
    auto shared = shared_;
    std::shared_ptr<engine::Socket> old;
    std::uint64_t gen;
    {
        std::lock_guard lock(shared->mutex);
        shared->LogLocked("ConnectToTheServer: " + channelToConnect);
        gen = ++shared->generation;
        old = std::move(shared->socket);
        shared->online = false;
        shared->connectedEarly = false;
        shared->pendingChannel = channelToConnect;
        shared->cutter = ClientCutter();
    }
    // A new connect ends the old connection, which would otherwise stay open and keep receiving.
    if (old) old->Close();
    channel = channelToConnect;
    if (!shared->sockets) {
        shared->Log("SOCKET EXCEPTION: no socket port");
        FlushLog();
        return;
    }

    engine::SocketCallbacks callbacks;
    callbacks.connected = [shared, gen](bool ok, std::string error) {
        std::shared_ptr<HubWrapperLink> wrapper;
        std::string channelName;
        bool socketStored;
        const std::string status = ok ? "Success" : (error.empty() ? "SocketError" : error);
        {
            std::lock_guard lock(shared->mutex);
            if (gen != shared->generation) return;
            shared->LogLocked("OnConnect: " + status);
            if (ok) shared->online = true;
            wrapper = shared->wrapper;
            channelName = shared->pendingChannel;
            socketStored = shared->socket != nullptr;
            if (!socketStored) shared->connectedEarly = true;
        }
        if (wrapper) {
            if (ok) wrapper->connected = true;
            if (wrapper->report) wrapper->report(status);
        }
        if (socketStored) shared->Subscribe(gen, channelName);
    };
    callbacks.received = [shared, gen](std::string bytes) { shared->Received(gen, std::move(bytes)); };
    // A name that does not resolve is only logged: neither the wrapper nor a receiver hears of it.
    callbacks.unresolved = [shared, gen](std::string error) {
        std::lock_guard lock(shared->mutex);
        if (gen != shared->generation) return;
        shared->LogLocked("SOCKET EXCEPTION: " + error);
    };
    callbacks.closed = [shared, gen](std::string reason) {
        std::lock_guard lock(shared->mutex);
        if (gen != shared->generation) return;
        shared->LogLocked("SOCKET EXCEPTION: " + reason);
    };

    std::shared_ptr<engine::Socket> socket =
        shared->sockets->Connect(serverName, socketPort, std::move(callbacks));
    bool subscribeNow = false;
    {
        std::lock_guard lock(shared->mutex);
        if (gen == shared->generation) {
            shared->socket = socket;
            subscribeNow = shared->connectedEarly;
            socket.reset();
        }
    }
    if (socket) socket->Close();  // a disconnect came in between
    if (subscribeNow) shared->Subscribe(gen, channelToConnect);
    FlushLog();
}

void HubClient::ConnectToTheChannel(const std::string& channelName) {
    std::uint64_t gen;
    {
        std::lock_guard lock(shared_->mutex);
        gen = shared_->generation;
    }
    channel = channelName;
    shared_->Subscribe(gen, channelName);
    FlushLog();
}

void HubClient::Publish(const std::string& message) {
    std::shared_ptr<engine::Socket> target;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->LogLocked("Publish: " + message);
        if (!shared_->online) {
            shared_->LogLocked("Socket not initialized");
        } else {
            target = shared_->socket;
        }
    }
    if (target) {
        const bool started = target->Connected();
        // One Send per frame: frames of two writes never interleave on the stream.
        if (started) target->Send(wire::PublishFrame(message));
        shared_->Log(fmt::format("Published: {}", started ? "True" : "False"));
    }
    FlushLog();
}

void HubClient::DisconnectFromTheChannel() {
    std::shared_ptr<engine::Socket> old;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->online = false;
        ++shared_->generation;
        old = std::move(shared_->socket);
        shared_->cutter = ClientCutter();
    }
    channel.clear();
    // Close writes out what was already sent before it closes.
    if (old) old->Close();
    FlushLog();
}

int HubClient::AddReceiver(Receiver receiver) {
    std::lock_guard lock(shared_->mutex);
    auto next = std::make_shared<std::vector<std::pair<int, Receiver>>>(*shared_->receivers);
    const int token = ++shared_->nextToken;
    next->emplace_back(token, std::move(receiver));
    shared_->receivers = std::move(next);
    return token;
}

void HubClient::RemoveReceiver(int token) {
    std::lock_guard lock(shared_->mutex);
    auto next = std::make_shared<std::vector<std::pair<int, Receiver>>>(*shared_->receivers);
    std::erase_if(*next, [&](const auto& entry) { return entry.first == token; });
    shared_->receivers = std::move(next);
}

void HubClient::SetWrapper(std::shared_ptr<HubWrapperLink> wrapper) {
    std::lock_guard lock(shared_->mutex);
    shared_->wrapper = std::move(wrapper);
}

std::size_t HubClient::PendingBytes() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->cutter.PendingBytes();
}

}  // namespace tarvik
