#pragma once
// Decides once a run whether the device is served through the regional proxy: asks the country lookup for
// the device's country and, for "RU" with the interface in Russian, asks the API for the hub server and the
// proxy base, which then replaces the API base. Every other case keeps the configured addresses.

#include <functional>
#include <string>

#include "engine/component.h"
#include "net/http_client.h"

namespace engine {
class World;
}

namespace tarvik {

class RegionalRouting : public engine::Component {
  public:
    // The country lookup: the base ("use_host") and the path ("use_url").
    std::string lookupHost = "http://127.0.0.1:8137/";
    std::string lookupPath = "json/";
    // The interface language (default: the device's); set by the localization manager.
    std::function<std::string()> language;
    // The hub server named by the API; the hub client takes it. The name is also kept in the world's
    // flags under kHubServerFlag for a hub client made later.
    std::function<void(const std::string& node)> setHubServer;

    static constexpr const char* kRussianFlag = "routing.is_russian";
    static constexpr const char* kProxyFlag = "routing.use_ru_proxy";
    static constexpr const char* kHubServerFlag = "routing.hub_server";
    // Both flags only go from false to true during a run and are shared by every instance in the world.
    static bool IsRussian(const engine::World& world);
    static bool UsesRuProxy(const engine::World& world);

    void CheckGEOIP();
    void netListener(const ResponseData& response);
    void GetNode();
    void CheckRuProxy();
    void netListener2(const ResponseData& response);

  protected:
    void Start() override { CheckGEOIP(); }
};

}  // namespace tarvik
