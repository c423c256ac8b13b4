#pragma once
// The game's command line and settings: flags over the configuration file over the shipped defaults.

#include <optional>
#include <string>

namespace app {

struct Options {
    std::string dataDir;  // empty: the XDG data folder
    std::string configFile;
    std::string api;  // empty: the setting
    std::string hub;  // HOST:PORT; empty: the setting
    int width = 1280, height = 720;
    std::string scene;  // the first scene a player sees; empty: the usual start
    std::optional<unsigned long long> seed;
    long frames = 0;
    bool verbose = false;
};

// Parses argv; on a bad flag prints one clear line and returns nullopt with exitCode set.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

// Where the generated assets are: TARVIK_ASSETS, next to the binary, or the installed share folder.
std::string FindAssetFolder(const char* argv0);
std::string DefaultDataFolder();

}  // namespace app
