#pragma once
// The scene component through which a screen talks on the hub: joins a channel, publishes an action with
// its payload in the message envelope, drops the device's own echoes and hands every other message to the
// screen on the main thread, in arrival order.

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace tarvik {

class HubClient;
struct HubWrapperLink;

class Online : public engine::Component {
  public:
    Online();
    ~Online() override;

    // Found when the component starts (the registry's, else the first in the world) unless set before.
    engine::Ref<HubClient> hubClient;

    // Other devices' messages (action, payload), raised on the main thread at the frame after arrival.
    engine::Signal<const std::string&, const std::string&> listener;
    // The connect status name and the warm-up text, on the main thread.
    engine::Signal<const std::string&> systemListener;

    bool IsConnected() const;

    void ConnectToTheChannel(const std::string& channel);
    // Dropped silently while not connected.
    void Publish(const std::string& action, const std::string& message);
    void DisconnectFromTheChannel();

    struct Link;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Attach();
    std::shared_ptr<Link> link_;
    std::shared_ptr<HubWrapperLink> wrapper_;
    int receiverToken_ = 0;
    bool attached_ = false;
};

}  // namespace tarvik
