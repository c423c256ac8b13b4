#pragma once
// The registry component: sets itself as its world's registry when it is created.

#include "core/global.h"
#include "engine/component.h"

namespace tarvik {

class Global : public engine::Component {
  public:
    tarvik::Settings* Settings = nullptr;
    tarvik::Variables* Variables = nullptr;
    DataManager* Dictionary = nullptr;  // the read-only content database
    DataManager* Metrics = nullptr;     // the player's database, "metrics.bytes"
    LocalizationManager* L10n = nullptr;
    tarvik::EventsServer* EventsServer = nullptr;
    tarvik::SceneLoader* SceneLoader = nullptr;
    tarvik::SimpleAudioManager* SimpleAudioManager = nullptr;
    tarvik::HubClient* HubClient = nullptr;
    tarvik::PlayerData* PlayerData = nullptr;
    tarvik::HTTPClient* HTTPClient = nullptr;
    tarvik::Informer* Informer = nullptr;
    tarvik::AdsAgent* AdsAgent = nullptr;
    tarvik::SpareAdsAgent* SpareAdsAgent = nullptr;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tarvik
