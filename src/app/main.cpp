// The game: flags, ports, the world and the window.

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/frame_limit.h"
#include "app/options.h"
#include "app/scenes.h"
#include "app/step_ahead.h"
#include "core/app/settings.h"
#include "core/data/database_component.h"
#include "core/global_component.h"
#include "data/data_manager.h"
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

// What the player's database could not take while playing is tried once more at the end. The line that
// tells why nothing or not all was saved; empty when all is saved.
std::string UnsavedAtExit(engine::World& world) {
    auto* global = static_cast<tarvik::Global*>(world.Registry());
    if (!global || !global->Metrics) return "the player's database could not be opened, so nothing was saved";
    if (!global->Metrics->TrySave()) return "the player's data could not be saved (the disk may be full)";
    return {};
}

// A failure of the start with its own exit status.
struct StartError : std::runtime_error {
    StartError(const std::string& message, int status) : std::runtime_error(message), status(status) {}
    int status;
};

// Replies of the HTTP port are handed to the frame loop of the world, and dropped once it has gone (the
// port's thread may still answer while the game shuts down).
struct MainThread {
    std::mutex mutex;
    engine::World* world = nullptr;
    void Set(engine::World* w) {
        std::lock_guard lock(mutex);
        world = w;
    }
};

// The ports and the world, made on the thread that steps the first frames while the window opens.
struct Game {
    std::shared_ptr<platform::LinuxDevice> device;
    std::shared_ptr<platform::SdlImages> images;
    std::vector<std::string> decodeAhead;  // the backgrounds
    std::shared_ptr<platform::SdlAudio> audio;
    std::shared_ptr<platform::CurlHttp> http;
    std::shared_ptr<platform::DesktopNotifications> notifications;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<app::FirstSceneFrames> firstSceneFrames;
    std::shared_ptr<MainThread> mainThread = std::make_shared<MainThread>();
    ~Game() {
        firstSceneFrames.reset();
        mainThread->Set(nullptr);
        world.reset();
    }
};

void LogToSpdlog(engine::LogLevel level, const std::string& text) {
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
}

// The ports, the world and its scenes, with the first scene's load asked for. The screen is taken to be
// the size asked for until the window says otherwise.
std::unique_ptr<Game> MakeGame(const app::Options& options, const std::string& assets,
                               const std::string& dataDir, tarvik::StartConfig start,
                               const std::shared_ptr<platform::Atlas>& atlas, std::future<int> refreshRate) {
    auto game = std::make_unique<Game>();
    platform::LinuxDevice::Options deviceOptions;
    deviceOptions.dataFolder = dataDir;
    deviceOptions.assetFolder = assets;
    deviceOptions.appFolder = std::filesystem::path(assets).parent_path().string();
    auto device = game->device = std::make_shared<platform::LinuxDevice>(deviceOptions);
    device->SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});

    auto toMainThread = [mainThread = game->mainThread](std::function<void()> work) {
        std::lock_guard lock(mainThread->mutex);
        if (mainThread->world) mainThread->world->MainThread().Post(std::move(work));
    };

    engine::Ports ports;
    ports.images = game->images = std::make_shared<platform::SdlImages>(atlas, assets + "/images");
    game->decodeAhead = platform::PicturesIn(assets + "/images.txt", platform::kDecodeAheadFolder);
    auto fonts = std::make_shared<platform::SdlFonts>(atlas);
    if (!fonts->Ready())
        throw StartError("the fonts are missing (install fonts-paratype and fonts-vollkorn)", 1);
    ports.fonts = fonts;
    ports.audio = game->audio = std::make_shared<platform::SdlAudio>(assets + "/sounds", assets + "/music");
    ports.http = game->http =
        std::make_shared<platform::CurlHttp>(toMainThread, platform::CurlHttp::Options{.startLater = true});
    ports.sockets = std::make_shared<platform::AsioSockets>();
    ports.device = device;
    ports.links = std::make_shared<platform::DesktopLinks>();
    ports.notifications = game->notifications =
        std::make_shared<platform::DesktopNotifications>([device] { return device->UnixTime(); });
    auto adverts = std::make_shared<platform::VideoAdverts>();
    ports.adverts = adverts;
    ports.analytics = std::make_shared<platform::NullAnalytics>();
    // The rewarded video of this platform is a clip of our own, counted down by the port.
    start.advertClip = tarvik::AdvertClip{
        tarvik::kRewardedVideoTemplate, std::chrono::duration<double>(adverts->Duration()).count(),
        [adverts] { return adverts->Remaining(); }, [adverts] { adverts->Close(); }};

    unsigned long long seed =
        options.seed ? *options.seed : static_cast<unsigned long long>(std::time(nullptr));
    game->world = std::make_unique<engine::World>(ports, seed);
    auto& world = *game->world;
    game->mainThread->Set(&world);
    world.logSink = LogToSpdlog;
    app::RegisterScenes(world, start);
    const std::string first = start.settings->firstScene;
    if (!world.HasScene(first)) throw StartError("there is no scene '" + first + "'", 2);
    // --frames counts the frames of the first scene a player sees, from its load.
    game->firstSceneFrames = std::make_unique<app::FirstSceneFrames>(world, first);
    // The frame rate that the first frame's services read is the display's.
    device->SetRefreshRate(refreshRate.get());
    world.LoadScene(app::kFirstScene);
    return game;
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
        // The world is made and its first frames stepped on a thread of its own while this one opens the
        // window; the window's loop takes over once both are done.
        std::unique_ptr<Game> game;
        std::exception_ptr failure;
        std::promise<int> refreshRate;
        app::WindowReady windowReady;
        bool steppedAhead = false;
        std::thread ahead([&, rate = refreshRate.get_future()]() mutable {
            try {
                game = MakeGame(*options, assets, dataDir, start, atlas, std::move(rate));
                steppedAhead = app::StepAhead(*game->world, *game->firstSceneFrames, windowReady);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        struct Join {
            std::thread& thread;
            app::WindowReady& ready;
            ~Join() {
                ready.Set();
                if (thread.joinable()) thread.join();
            }
        } join{ahead, windowReady};
        try {
            refreshRate.set_value(platform::Window::OpenVideo());
        } catch (...) {
            refreshRate.set_exception(std::current_exception());
            throw;
        }
        platform::Window window("Tarvik", options->width, options->height, atlas,
                                assets + "/images/app/tarvik.png");
        windowReady.Set();
        ahead.join();
        if (failure) std::rethrow_exception(failure);
        // The game's world goes before its window.
        struct Release {
            std::unique_ptr<Game>& game;
            ~Release() { game.reset(); }
        } release{game};

        auto& world = *game->world;
        auto& device = game->device;
        device->SetClipboardReader([&window] { return window.Clipboard(); });
        window.onResize = [device](engine::Vec2 size) { device->SetScreenSize(size); };
        // A screen of another size than asked for (a scaled desktop) has the first scene laid out again.
        if (const engine::Vec2 size = window.Size();
            size.x != device->ScreenSize().x || size.y != device->ScreenSize().y) {
            device->SetScreenSize(size);
            if (game->firstSceneFrames->Loaded()) world.LoadScene(world.ActiveScene());
            steppedAhead = false;
        }
        auto& firstSceneFrames = *game->firstSceneFrames;
        auto& audio = *game->audio;
        auto& http = *game->http;
        auto& notifications = *game->notifications;
        bool firstScreenUp = false;
        const long frames = options->frames;
        window.Run(
            world, 0,
            [&] {
                notifications.Poll(device->UnixTime());
                if (frames > 0 && firstSceneFrames.Count() >= frames) world.Quit();
                // The sound device and the network start once the first screen is up, so the player sees it
                // sooner; what was asked for until then waits for them. Two seconds of frames at most. The
                // other scenes' backgrounds are decoded then too, while the player
                // looks at the menu.
                else if (!firstScreenUp && (firstSceneFrames.Count() > 1 || world.Frame() > 120)) {
                    firstScreenUp = true;
                    audio.OpenDevice();
                    http.Start();
                    game->images->DecodeAhead(game->decodeAhead);
                }
            },
            steppedAhead);
        if (const std::string unsaved = UnsavedAtExit(world); !unsaved.empty()) {
            std::cerr << "tarvik: " << unsaved << "\n";
            SDL_Quit();
            return 1;
        }
    } catch (const StartError& e) {
        std::cerr << "tarvik: " << e.what() << "\n";
        SDL_Quit();
        return e.status;
    } catch (const std::exception& e) {
        std::cerr << "tarvik: " << e.what() << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_Quit();
    return 0;
}
