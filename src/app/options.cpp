/*
 * Turns the command line into Options and finds the two folders the game works with. Parsing
 * either yields filled Options or sets an exit status for main to return, with the message already
 * printed. The text of the seed, frame count and size is checked by the strict helpers at the top
 * once the parser has run. The folder lookups keep no state: they read environment variables and,
 * for the assets, the disk.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace app {

namespace {

// A whole number of digits alone, no sign and no tail, that fits in T.
template <class T>
std::optional<T> Digits(const std::string& text) {
    // Signs are turned away here because from_chars would take "-5" for a signed type.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: "99999999999" for an int sets error, so it is refused
    // rather than cut down.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "WxH": two whole numbers and an x between them, nothing more.
bool ParseSize(const std::string& text, Options& o) {
    // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3" is
    // not all digits.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto w = Digits<int>(text.substr(0, x));
    const auto h = Digits<int>(text.substr(x + 1));
    if (!w || !h || *w < 320 || *h < 240 || *w > 8192 || *h > 8192) return false;
    o.width = *w;
    o.height = *h;
    return true;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Tarvik, a card game"};
    std::string size, seed, frames;
    cli.add_option("--data-dir", o.dataDir, "Folder of the player's data");
    cli.add_option("--config", o.configFile, "A settings file laid over the defaults")
        ->check(CLI::ExistingFile);
    cli.add_option("--api", o.api, "Base address of the API");
    cli.add_option("--hub", o.hub, "HOST:PORT of the relay");
    cli.add_option("--size", size, "Window size, WxH");
    cli.add_option("--scene", o.scene, "Scene to open first");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator");
    auto* framesOption = cli.add_option("--frames", frames, "Quit after N frames of the first scene");
    cli.add_flag("--verbose", o.verbose, "Show debug lines");
    auto refuse = [&exitCode](const std::string& line) {
        std::cerr << "tarvik: " << line << "\n";
        exitCode = 2;
        return std::nullopt;
    };
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it has to be caught first, or --help would end
        // as a refusal with status 2.
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        return refuse(e.what());
    }
    // The numbers are read here rather than by the parser, whose messages for them run long.
    if (*seedOption) {
        // Without the flag the seed stays unset, and main then takes the clock's time.
        o.seed = Digits<unsigned long long>(seed);
        if (!o.seed)
            return refuse("--seed wants a whole number from 0 to 18446744073709551615, not '" + seed + "'");
    }
    if (*framesOption) {
        const auto count = Digits<long>(frames);
        if (!count) return refuse("--frames wants a whole number of frames, 0 or more, not '" + frames + "'");
        // 0 sets no limit, since main quits only for a count above 0.
        o.frames = *count;
    }
    if (!size.empty() && !ParseSize(size, o))
        return refuse("--size wants WxH, from 320x240 to 8192x8192, not '" + size + "'");
    return o;
}

std::string FindAssetFolder(const char* argv0) {
    namespace fs = std::filesystem;
    // A set variable decides alone: if its folder has no content.db the result is empty, with no
    // fall back to the places below.
    if (const char* env = std::getenv("TARVIK_ASSETS"); env && *env)
        return fs::exists(fs::path(env) / "content.db") ? std::string(env) : std::string();
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    // For /opt/tarvik/bin/tarvik this tries /opt/tarvik/assets, then
    // /opt/tarvik/share/tarvik/assets.
    for (fs::path candidate : {exe.parent_path().parent_path() / "assets",
                               exe.parent_path().parent_path() / "share/tarvik/assets"})
        if (fs::exists(candidate / "content.db")) return candidate.string();
    return {};
}

std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarvik";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tarvik";
    // Relative, so it depends on the working directory; reached only when both variables are unset
    // or empty.
    return ".tarvik";
}

}  // namespace app
