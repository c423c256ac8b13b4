#pragma once
// The one client of the publish/subscribe relay: keeps at most one connection, joins one channel on it,
// writes publish frames and cuts the frames it receives into texts for its receivers. It knows nothing of
// the texts' meaning. At creation it seeds the world's shared generator and makes the device's owner id.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace tarvik {

// What the scene component that started last (the "wrapper") hears of a connect. Shared with the socket
// threads, so it outlives the component; `report` runs on a socket thread and must only hand work over.
struct HubWrapperLink {
    std::atomic<bool> connected{false};
    std::function<void(const std::string& status)> report;
};

class HubClient : public engine::Component {
  public:
    using Receiver = std::function<void(const std::string& json)>;

    HubClient();
    HubClient(std::string host, int port);
    ~HubClient() override;

    std::string serverName = "127.0.0.1";
    int socketPort = 1337;
    std::string channel;  // the channel asked for by the last connect; emptied by a disconnect
    std::string ownerID;  // 32 lowercase hexadecimal characters

    bool IsOnline() const;

    // Opens a new connection (closing the old one) and subscribes once it is made. Returns at once.
    void ConnectToTheServer(const std::string& channelToConnect);
    // Writes the subscribe frame on the open connection.
    void ConnectToTheChannel(const std::string& channelName);
    // One publish frame around the text; nothing reports whether it arrived.
    void Publish(const std::string& message);
    // Clears the online flag and the channel, and closes the connection after what was written.
    void DisconnectFromTheChannel();

    // Receivers are called on the receive thread, once per frame, in frame order.
    int AddReceiver(Receiver receiver);
    void RemoveReceiver(int token);
    void SetWrapper(std::shared_ptr<HubWrapperLink> wrapper);

    // The creation seed from the time, the device model and its identifier.
    static std::uint32_t GenerateRandomSeed(std::int64_t unixSeconds, std::string_view model,
                                            std::string_view deviceId);
    // Lowercase hexadecimal MD5 of the text's bytes.
    static std::string ComputeHash(std::string_view text);

    // Bytes received but not yet cut into frames (for tests).
    std::size_t PendingBytes() const;

    struct Shared;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FlushLog();
    std::shared_ptr<Shared> shared_;
};

}  // namespace tarvik
