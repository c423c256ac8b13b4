#pragma once
// The registry of the single service instances, reached everywhere as G::O(). It lives on an object of the
// resident scene "Main" and points at services that other objects of "Main" carry; it owns none of them.
// This header only names the services, so that including it costs nothing.

namespace engine {
class World;
}

namespace tarvik {

class DataManager;
class Settings;
class Variables;
class LocalizationManager;
class EventsServer;
class SceneLoader;
class SimpleAudioManager;
class HubClient;
class PlayerData;
class HTTPClient;
class Informer;
class AdsAgent;
class SpareAdsAgent;

class Global;

// The registry of the world being stepped.
struct G {
    static Global& O();
    // Null before "Main" has set it (tests of single services).
    static Global* Try();
};

}  // namespace tarvik
