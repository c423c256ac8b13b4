// The game: flags, ports, the world and the window.

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/frame_limit.h"
#include "app/options.h"
#include "app/scenes.h"
#include "core/app/settings.h"
#include "core/data/database_component.h"
#include "engine/world.h"
#include "platform/net/asio_sockets.h"
#include "platform/net/curl_http.h"
#include "platform/sdl_media.h"
#include "platform/services/desktop_links.h"
#include "platform/services/desktop_notifications.h"
#include "platform/services/linux_device.h"
#include "platform/services/null_analytics.h"
#include "platform/services/video_adverts.h"
#include "platform/window.h"

namespace {

bool WritableFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    auto probe = std::filesystem::path(folder) / ".write-test";
    FILE* f = std::fopen(probe.c_str(), "w");
    if (!f) return false;
    std::fclose(f);
    std::filesystem::remove(probe, ec);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = app::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;

    auto logger = spdlog::stderr_color_mt("tarvik");
    spdlog::set_default_logger(logger);
    spdlog::set_level(options->verbose ? spdlog::level::debug : spdlog::level::warn);

    std::string assets = app::FindAssetFolder(argv[0]);
    if (assets.empty()) {
        std::cerr << "tarvik: the asset folder was not found (build the game, or set TARVIK_ASSETS)\n";
        return 1;
    }
    // The settings: shipped defaults, the --config file over them, the flags over both.
    tarvik::StartConfig start;
    try {
        tarvik::SettingsValues settings = tarvik::LoadShippedSettings(assets, options->configFile);
        if (!options->api.empty()) tarvik::OverrideApi(settings, options->api);
        if (!options->hub.empty()) tarvik::OverrideHub(settings, options->hub);
        if (!options->scene.empty()) settings.firstScene = options->scene;
        start.settings = std::move(settings);
        start.playerVariables = tarvik::LoadVariableDeclarations(assets + "/player_variables.toml");
    } catch (const std::exception& e) {
        std::cerr << "tarvik: " << e.what() << "\n";
        return 2;
    }
    std::string dataDir = options->dataDir.empty() ? app::DefaultDataFolder() : options->dataDir;
    if (!WritableFolder(dataDir)) {
        std::cerr << "tarvik: the data folder '" << dataDir << "' cannot be written\n";
        return 1;
    }

    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::cerr << "tarvik: no display to open a window on (DISPLAY is not set)\n";
        return 1;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(0) != 0) {
        std::cerr << "tarvik: " << SDL_GetError() << "\n";
        return 1;
    }
    try {
        auto atlas = std::make_shared<platform::Atlas>();
        platform::Window window("Tarvik", options->width, options->height, atlas,
                                assets + "/images/app/tarvik.png");

        platform::LinuxDevice::Options deviceOptions;
        deviceOptions.dataFolder = dataDir;
        deviceOptions.assetFolder = assets;
        deviceOptions.appFolder = std::filesystem::path(assets).parent_path().string();
        auto device = std::make_shared<platform::LinuxDevice>(deviceOptions);
        device->SetScreenSize(window.Size());
        device->SetRefreshRate(window.RefreshRate());
        device->SetClipboardReader([&window] { return window.Clipboard(); });

        // Replies of the HTTP port are handed to the frame loop of the world made below, and dropped once it
        // has gone (the port's thread may still answer while the game shuts down).
        struct MainThread {
            std::mutex mutex;
            engine::World* world = nullptr;
            void Set(engine::World* w) {
                std::lock_guard lock(mutex);
                world = w;
            }
        };
        auto mainThread = std::make_shared<MainThread>();
        auto toMainThread = [mainThread](std::function<void()> work) {
            std::lock_guard lock(mainThread->mutex);
            if (mainThread->world) mainThread->world->MainThread().Post(std::move(work));
        };

        engine::Ports ports;
        ports.images = std::make_shared<platform::SdlImages>(atlas, assets + "/images");
        auto fonts = std::make_shared<platform::SdlFonts>(atlas);
        if (!fonts->Ready()) {
            std::cerr << "tarvik: the fonts are missing (install fonts-paratype and fonts-vollkorn)\n";
            return 1;
        }
        ports.fonts = fonts;
        auto audio = std::make_shared<platform::SdlAudio>(assets + "/sounds", assets + "/music");
        ports.audio = audio;
        auto http = std::make_shared<platform::CurlHttp>(toMainThread,
                                                         platform::CurlHttp::Options{.startLater = true});
        ports.http = http;
        ports.sockets = std::make_shared<platform::AsioSockets>();
        ports.device = device;
        ports.links = std::make_shared<platform::DesktopLinks>();
        auto notifications =
            std::make_shared<platform::DesktopNotifications>([device] { return device->UnixTime(); });
        ports.notifications = notifications;
        auto adverts = std::make_shared<platform::VideoAdverts>();
        ports.adverts = adverts;
        ports.analytics = std::make_shared<platform::NullAnalytics>();
        window.onResize = [device](engine::Vec2 size) { device->SetScreenSize(size); };
        // The rewarded video of this platform is a clip of our own, counted down by the port.
        start.advertClip = tarvik::AdvertClip{
            tarvik::kRewardedVideoTemplate, std::chrono::duration<double>(adverts->Duration()).count(),
            [adverts] { return adverts->Remaining(); }, [adverts] { adverts->Close(); }};

        unsigned long long seed =
            options->seed ? *options->seed : static_cast<unsigned long long>(std::time(nullptr));
        engine::World world(ports, seed);
        mainThread->Set(&world);
        struct Unset {
            std::shared_ptr<MainThread> target;
            ~Unset() { target->Set(nullptr); }
        } unset{mainThread};
        world.logSink = [](engine::LogLevel level, const std::string& text) {
            switch (level) {
                case engine::LogLevel::Debug:
                    spdlog::debug("{}", text);
                    break;
                case engine::LogLevel::Info:
                    spdlog::info("{}", text);
                    break;
                case engine::LogLevel::Warning:
                    spdlog::warn("{}", text);
                    break;
                case engine::LogLevel::Error:
                    spdlog::error("{}", text);
                    break;
            }
        };
        app::RegisterScenes(world, start);
        const std::string first = start.settings->firstScene;
        if (!world.HasScene(first)) {
            std::cerr << "tarvik: there is no scene '" << first << "'\n";
            return 2;
        }
        // --frames counts the frames of the first scene a player sees, from its load.
        app::FirstSceneFrames firstSceneFrames(world, first);
        world.LoadScene(app::kFirstScene);
        const long frames = options->frames;
        window.Run(world, 0, [&] {
            notifications->Poll(device->UnixTime());
            if (frames > 0 && firstSceneFrames.Count() >= frames) world.Quit();
            // The sound device and the network start once the first screen is up, so the player sees it
            // sooner; what was asked for until then waits for them. Two seconds of frames at most.
            else if (firstSceneFrames.Count() > 1 || world.Frame() > 120) {
                audio->OpenDevice();
                http->Start();
            }
        });
    } catch (const std::exception& e) {
        std::cerr << "tarvik: " << e.what() << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_Quit();
    return 0;
}
