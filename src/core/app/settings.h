#pragma once
// The application's settings: its servers, the maker's links, the advert intervals, the sound defaults and
// the scene that a player sees first. The shipped settings.toml holds the defaults; a file given with
// --config is laid over them, and --api and --hub over both. `Settings` and `Variables` are the two
// components of "Main" that carry them.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace tarvik {

struct SettingsValues {
    // Sent as "game_version" with the profile request, the game-start report and the feedback form.
    std::string appVersion = "1.0.0/ru";

    // Intervals, in main-menu openings, of the scene-change offers and of the free-key window.
    struct Ads {
        int inMainMenu = 0;
        int firstRepetRewardVideo = 3;
        int secondRepetRewardVideo = 30;
    } ads;

    // The API base ends with "/"; a method name and ".php" follow it.
    std::string apiBase = "http://127.0.0.1:8137/tarvik/";
    // The country lookup of a settings file that names one; empty: "json/" on the API's host and port.
    std::string countryLookup;
    std::string hubHost = "127.0.0.1";
    int hubPort = 1337;

    // The maker's links; an empty one hides its button.
    struct Links {
        std::string store;             // the game's store page (rate the game)
        std::string developerAndroid;  // the maker's page in the Android store
        std::string developerOther;    // the maker's page for every other platform
        std::string social;            // the maker's page on a social network
        std::string site;              // the maker's group page (about window)
        std::string supportMail;       // an address; the mail link is made from it
        std::string privacy;
    } links;

    struct Sound {
        float musicVolume = 0.5f;
        std::vector<std::string> effects;  // names of sounds/<name>.ogg
        std::vector<std::string> music;    // names of music/<name>.ogg, the playlist
    } sound;

    struct Adverts {
        std::string appKey;
        bool testingMode = false;
    } adverts;

    int keysPerChest = 5;
    // The scene loaded once "Main" is up: the first one a player sees.
    std::string firstScene = "MainMenu";
};

// A setting that cannot be used; the message is one line that names the file and the key.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Lays a TOML document over `base`: every key is optional and keeps base's value when absent. An unknown key,
// a value of the wrong type or out of its range is a SettingsError. `source` names the document in messages.
SettingsValues ParseSettings(std::string_view toml, const std::string& source, SettingsValues base = {});
SettingsValues LoadSettingsFile(const std::string& path, SettingsValues base = {});
// The command line's --api URL and --hub HOST:PORT.
void OverrideApi(SettingsValues& values, const std::string& url);
void OverrideHub(SettingsValues& values, const std::string& hostPort);
// The country lookup in use: the named one, else "json/" on the host and port of the API base, which the
// same server answers.
std::string CountryLookupOf(const SettingsValues& values);

// The settings component of the registry.
class Settings : public engine::Component, public SettingsValues {
  public:
    Settings() = default;
    explicit Settings(SettingsValues values) : SettingsValues(std::move(values)) {}
};

// Tunable values of the registry (not the player database's `Variables` table).
class Variables : public engine::Component {
  public:
    Variables() = default;
    explicit Variables(int keysPerChest) : KeysPerChest(keysPerChest) {}
    // The keys that opening the chest costs.
    int KeysPerChest = 5;
};

}  // namespace tarvik
