#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace app {

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Tarvik, a card game"};
    std::string size;
    cli.add_option("--data-dir", o.dataDir, "Folder of the player's data");
    cli.add_option("--config", o.configFile, "A settings file laid over the defaults")
        ->check(CLI::ExistingFile);
    cli.add_option("--api", o.api, "Base address of the API");
    cli.add_option("--hub", o.hub, "HOST:PORT of the relay");
    cli.add_option("--size", size, "Window size, WxH");
    cli.add_option("--scene", o.scene, "Scene to open first");
    unsigned long long seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--frames", o.frames, "Quit after N frames of the first scene")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--verbose", o.verbose, "Show debug lines");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tarvik: " << e.what() << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (*seedOption) o.seed = seed;
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 320 ||
            h < 240 || w > 8192 || h > 8192) {
            std::cerr << "tarvik: --size wants WxH, from 320x240 to 8192x8192, not '" << size << "'\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.width = w;
        o.height = h;
    }
    return o;
}

std::string FindAssetFolder(const char* argv0) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("TARVIK_ASSETS"); env && *env)
        return fs::exists(fs::path(env) / "content.db") ? std::string(env) : std::string();
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    for (fs::path candidate : {exe.parent_path().parent_path() / "assets",
                               exe.parent_path().parent_path() / "share/tarvik/assets"})
        if (fs::exists(candidate / "content.db")) return candidate.string();
    return {};
}

std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarvik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tarvik";
    return ".tarvik";
}

}  // namespace app
