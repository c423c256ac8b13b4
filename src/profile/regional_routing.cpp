/*
 * Runs a chain of asynchronous requests in which each reply decides the next step. CheckGEOIP's
 * reply goes to netListener, which on a match sends GetNode and CheckRuProxy together; both answer
 * to netListener2, which tells them apart by the "action" in the reply. The results live in the
 * world's flags and in the shared HTTP client's host, not in this component. A failed or unusable
 * reply ends its branch and leaves the addresses as they were.
 */
#include "profile/regional_routing.h"

#include <nlohmann/json.hpp>

#include "core/global.h"
#include "core/global_component.h"
#include "engine/log.h"
#include "engine/world.h"
#include "profile/player_data.h"
#include "wire/json_members.h"

namespace tarvik {

namespace {

bool FlagOn(const engine::World& world, const char* name) {
    // A flag that was never set reads as off, and so does any text other than "1".
    auto found = world.flags.find(name);
    return found != world.flags.end() && found->second == "1";
}

HTTPClient* Client() {
    return G::O().HTTPClient;
}

}  // namespace

bool RegionalRouting::IsRussian(const engine::World& world) {
    return FlagOn(world, kRussianFlag);
}
bool RegionalRouting::UsesRuProxy(const engine::World& world) {
    return FlagOn(world, kProxyFlag);
}

void RegionalRouting::CheckGEOIP() {
    engine::Debug("CheckGEOIP");
    auto* client = Client();
    if (!client) return;
    engine::Ref<RegionalRouting> self(this);
    client->SendRequest(
        "gateway", {{"use_url", lookupPath}, {"use_host", lookupHost}},
        [self](const ResponseData& response) { self->netListener(response); }, this);
}

void RegionalRouting::netListener(const ResponseData& response) {
    if (response.status != RequestStatus::OK) return;
    const std::string interfaceLanguage = language ? language() : GetWorld().GetPorts().device->Language();
    // A reply without a body is compared as empty text and so never matches. Both conditions must
    // hold: "RU" with another interface language changes nothing.
    if (response.data.value_or("") != "RU" || interfaceLanguage != "Russian") return;
    GetWorld().flags[kRussianFlag] = "1";
    GetNode();
    CheckRuProxy();
}

void RegionalRouting::GetNode() {
    auto* client = Client();
    if (!client) return;
    engine::Ref<RegionalRouting> self(this);
    client->SendRequest(
        "user_data", {{"action", "getNode"}, {"id", "1"}, {"platform", "tarvik"}},
        [self](const ResponseData& response) { self->netListener2(response); }, this);
}

void RegionalRouting::CheckRuProxy() {
    auto* client = Client();
    if (!client) return;
    engine::Ref<RegionalRouting> self(this);
    client->SendRequest(
        "user_data", {{"action", "checkRuProxy"}, {"id", "1"}, {"platform", "tarvik"}},
        [self](const ResponseData& response) { self->netListener2(response); }, this);
}

void RegionalRouting::netListener2(const ResponseData& response) {
    if (response.status != RequestStatus::OK || !response.data || response.data->empty()) return;
    const auto doc = nlohmann::json::parse(*response.data, nullptr, false);
    if (!doc.is_object()) return;
    const auto action = wire::TextOr(doc, "action");
    if (action == "checkRuProxy") {
        const auto proxy = wire::Text(doc, "ru_proxy");
        auto* client = Client();
        if (!proxy || !client) return;
        GetWorld().flags[kProxyFlag] = "1";
        // The old base has to be saved before the next line overwrites it. The proxy text is
        // joined directly to "tarvik/", so it must bring its own trailing slash.
        client->oldHost = client->host;
        client->host = *proxy + "tarvik/";
        // Called after the host is replaced, so that requests it makes through this client use the
        // new base.
        if (auto* profile = G::O().PlayerData) profile->getPlayerData(true);
    } else if (action == "getNode") {
        const auto node = wire::Text(doc, "node");
        if (!node) return;
        // This flag holds the server's name rather than "1", so FlagOn can't be used to test it.
        GetWorld().flags[kHubServerFlag] = *node;
        if (setHubServer) setHubServer(*node);
    }
}

}  // namespace tarvik
