/*
 * Connects a HubClient to two listeners on the main thread: relay messages reach one as action and
 * text, connect outcomes reach the other. Attach finds the client and registers the callbacks,
 * which hold only a weak pointer to Link and use its Post to cross threads. Outgoing messages
 * carry the client's owner id, by which their echoes are recognised and dropped.
 */
#include "net/online.h"

#include <mutex>
#include <thread>

#include "core/global.h"
#include "core/global_component.h"
#include "engine/log.h"
#include "engine/world.h"
#include "net/hub_client.h"
#include "wire/hub_message.h"

namespace tarvik {

// What the receive thread may touch: the own owner id and the way onto the main thread. Cut when the
// component goes, so that a frame already being delivered posts nothing for it.
struct Online::Link {
    std::mutex mutex;
    engine::Dispatcher* mainThread = nullptr;
    engine::Ref<Online> owner;
    std::string ownerId;
    bool alive = true;

    void Post(std::function<void(Online&)> work) {
        std::lock_guard lock(mutex);
        if (!alive || !mainThread) return;
        // Work may still be queued when the component goes, so the reference is tested again when
        // it runs.
        mainThread->Post([target = owner, work = std::move(work)] {
            if (target) work(*target.Get());
        });
    }
};

Online::Online() : link_(std::make_shared<Link>()), wrapper_(std::make_shared<HubWrapperLink>()) {}

Online::~Online() {
    std::lock_guard lock(link_->mutex);
    link_->alive = false;
}

bool Online::IsConnected() const {
    return wrapper_->connected;
}

void Online::Start() {
    Attach();
    engine::Debug("Online: main thread {}", std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // Whatever is already subscribed receives these calls like real events.
    listener.Invoke("warm up", "warm up");
    systemListener.Invoke("warm up");
}

void Online::Attach() {
    if (attached_) return;
    // Set before the search, so a scene without a hub client is not searched again on later calls.
    attached_ = true;
    if (!hubClient) {
        if (auto* global = G::Try(); global && global->HubClient) {
            hubClient = global->HubClient;
        } else {
            for (auto& root : GetWorld().Roots())
                if (auto* found = root->GetInChildren<HubClient>()) {
                    hubClient = found;
                    break;
                }
        }
    }
    {
        // Link must be filled before the callbacks are registered, as they may read it from
        // another thread at once.
        std::lock_guard lock(link_->mutex);
        link_->mainThread = &GetWorld().MainThread();
        link_->owner = this;
        link_->ownerId = hubClient ? hubClient->ownerID : "";
    }
    std::weak_ptr<Link> weak = link_;
    wrapper_->report = [weak](const std::string& status) {
        if (auto link = weak.lock())
            link->Post([status](Online& online) { online.systemListener.Invoke(status); });
    };
    if (!hubClient) {
        engine::Warn("Online: no hub client");
        return;
    }
    hubClient->SetWrapper(wrapper_);
    receiverToken_ = hubClient->AddReceiver([weak](const std::string& json) {
        auto link = weak.lock();
        if (!link) return;
        auto message = wire::HubMessageFromJson(json);
        if (!message) return;
        {
            // This lock has to end before Post, which takes the same non-recursive mutex.
            std::lock_guard lock(link->mutex);
            // The relay echoes every message to its sender.
            if (message->owner == link->ownerId) return;
        }
        link->Post(
            [a = message->action, m = message->message](Online& online) { online.listener.Invoke(a, m); });
    });
}

void Online::OnDestroy() {
    {
        std::lock_guard lock(link_->mutex);
        link_->alive = false;
    }
    // Tokens from AddReceiver start at 1, so 0 means nothing was registered.
    if (hubClient && receiverToken_) hubClient->RemoveReceiver(receiverToken_);
}

void Online::ConnectToTheChannel(const std::string& channel) {
    Attach();
    if (!hubClient) return;
    // The hub client holds one wrapper, so the latest caller takes over its connect reports.
    hubClient->SetWrapper(wrapper_);
    if (IsConnected())
        hubClient->ConnectToTheChannel(channel);
    else
        hubClient->ConnectToTheServer(channel);
}

void Online::Publish(const std::string& action, const std::string& message) {
    if (!hubClient) return;
    wire::HubMessage envelope;
    envelope.action = action;
    envelope.message = message;
    envelope.owner = hubClient->ownerID;
    if (IsConnected()) hubClient->Publish(wire::ToJson(envelope));
}

void Online::DisconnectFromTheChannel() {
    if (hubClient) hubClient->DisconnectFromTheChannel();
    // Otherwise the next ConnectToTheChannel would try to subscribe on the closed connection
    // instead of opening a new one.
    wrapper_->connected = false;
}

}  // namespace tarvik
