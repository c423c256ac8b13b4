// `bench`: the figures of docs/performance.md in one run. The benchmark executables beside this one are run
// and their results read; the start-up of `tarvik --frames 1` is measured against a bare window of the same
// size; and every scene's frame cost, draw calls, the cost of a scene change and of opening each window are
// measured in-process with the real pictures and fonts, before the rasteriser.

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/device.h"
#include "app/main_scene.h"
#include "core/app/startup.h"
#include "core/windows/window.h"
#include "engine/draw.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "lab.h"
#include "platform/atlas.h"
#include "platform/sdl_media.h"

extern char** environ;

namespace lab {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto at = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[std::min(at, values.size() - 1)];
}

std::string Num(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", value);
    return buf;
}

fs::path BinFolder() {
    std::error_code error;
    auto self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
}

// A child process: its wall time and peak resident set.
struct ChildRun {
    bool ok = false;
    double ms = 0;
    long peakKiB = 0;
    std::string error;
};

// Starts a program with its output thrown away (its standard error kept in `errors` when named); 0 when it
// cannot be started.
pid_t SpawnQuiet(const std::vector<std::string>& args, const std::string& errors = "") {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.empty() ? "/dev/null" : errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

ChildRun Spawn(const std::vector<std::string>& args) {
    ChildRun run;
    auto start = Clock::now();
    const pid_t pid = SpawnQuiet(args);
    if (!pid) {
        run.error = "cannot start " + args[0];
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.ms = Ms(Clock::now() - start);
    run.peakKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) run.error = args[0] + " ended with status " + std::to_string(WEXITSTATUS(status));
    return run;
}

// A display for the window figures: the one there is, else a virtual one of our own for this run.
class Display {
  public:
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) return;
        const int number = 90 + static_cast<int>(getpid() % 200);
        const std::string name = ":" + std::to_string(number);
        std::vector<std::string> args = {"/usr/bin/Xvfb", name,        "-screen", "0",
                                         "1920x1080x24",  "-nolisten", "tcp"};
        pid_ = SpawnQuiet(args);
        if (!pid_) return;
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
        for (int i = 0; i < 100 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        setenv("DISPLAY", name.c_str(), 1);
        own_ = true;
    }
    ~Display() {
        if (!own_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unsetenv("DISPLAY");
    }
    bool Ready() const {
        const char* d = std::getenv("DISPLAY");
        return d && *d;
    }
    bool Own() const { return own_; }

  private:
    pid_t pid_ = 0;
    bool own_ = false;
};

std::string Capture(const std::string& command, int& status) {
    std::string out;
    status = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        status = pclose(pipe);
    }
    return out;
}

// The benchmark executables' own results: the Google Benchmark ones read as JSON, the relay's load test
// (a program of its own) as it prints them.
void RunBenchmarks(const BenchOptions& options, Report& report) {
    const fs::path bin = BinFolder();
    for (const char* name : {"bench_engine", "bench_profile", "bench_side", "bench_table"}) {
        const fs::path exe = bin / name;
        if (!fs::exists(exe)) {
            std::printf("%s: not built\n", name);
            continue;
        }
        report.Run();
        const std::string command = exe.string() + " --benchmark_format=json 2>/dev/null";
        int status = 0;
        auto json = nlohmann::json::parse(Capture(command, status), nullptr, false);
        if (status != 0) report.Fault(std::string(name) + " failed", command);
        if (json.is_discarded() || !json.contains("benchmarks")) {
            report.Fault(std::string(name) + " gave no results", command);
            continue;
        }
        static const std::set<std::string> kKnown = {"name",
                                                     "family_index",
                                                     "per_family_instance_index",
                                                     "run_name",
                                                     "run_type",
                                                     "repetitions",
                                                     "repetition_index",
                                                     "threads",
                                                     "iterations",
                                                     "real_time",
                                                     "cpu_time",
                                                     "time_unit"};
        for (auto& b : json["benchmarks"]) {
            std::string line = std::string(name) + " " + b.value("name", "?") + ": " +
                               Num(b.value("cpu_time", 0.0)) + " " + b.value("time_unit", "") +
                               " processor, " + Num(b.value("real_time", 0.0)) + " " +
                               b.value("time_unit", "") + " wall";
            for (auto& [key, value] : b.items())
                if (!kKnown.contains(key) && value.is_number())
                    line += ", " + key + " " + Num(value.get<double>());
            std::printf("%s\n", line.c_str());
        }
    }
    const fs::path relay = bin / "bench_relay";
    if (!fs::exists(relay)) {
        std::printf("bench_relay: not built\n");
        return;
    }
    report.Run();
    const std::string command = relay.string() + " " + options.relayArgs + " 2>/dev/null";
    int status = 0;
    std::string out = Capture(command, status);
    if (status != 0) report.Fault("bench_relay failed", command);
    std::size_t at = 0;
    while (at < out.size()) {
        auto end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        std::printf("bench_relay %s: %s\n", options.relayArgs.c_str(), out.substr(at, end - at).c_str());
        at = end + 1;
    }
}

// `tarvik --size WxH --frames 1` against the bare window, each run in turn, the medians compared.
void StartUp(const BenchOptions& options, Report& report) {
    const fs::path bin = BinFolder();
    const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    const fs::path game = bin / "tarvik", bare = bin / "bare_window";
    if (!fs::exists(game) || !fs::exists(bare)) {
        std::printf("start-up: tarvik or bare_window is not built\n");
        return;
    }
    Display display;
    if (!display.Ready()) {
        std::printf("start-up: no display and no Xvfb\n");
        return;
    }
    const fs::path data = fs::temp_directory_path() / ("tarvik-bench-" + std::to_string(getpid()));
    std::vector<double> gameMs, bareMs, gameKiB, bareKiB;
    const std::string replay = "tarvik-lab bench --only start";
    for (int i = 0; i < options.startRuns; ++i) {
        // A first start of a player: no data folder yet.
        std::error_code ignored;
        fs::remove_all(data, ignored);
        auto g = Spawn({game.string(), "--data-dir", data.string(), "--size", size, "--frames", "1"});
        auto b = Spawn({bare.string(), "--size", size});
        report.Run();
        if (!g.ok || !b.ok) {
            report.Fault("start-up: " + (g.ok ? b.error : g.error), replay);
            break;
        }
        gameMs.push_back(g.ms);
        bareMs.push_back(b.ms);
        gameKiB.push_back(static_cast<double>(g.peakKiB));
        bareKiB.push_back(static_cast<double>(b.peakKiB));
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    if (gameMs.empty()) return;
    const double gm = Percentile(gameMs, 0.5), bm = Percentile(bareMs, 0.5);
    const double gk = Percentile(gameKiB, 0.5), bk = Percentile(bareKiB, 0.5);
    std::printf(
        "start-up %s (median of %zu%s): tarvik --frames 1 %s ms, %s MiB peak; bare window %s ms, %s MiB "
        "peak; %s x the time, %s x the memory (target 1.3 x)\n",
        size.c_str(), gameMs.size(), display.Own() ? ", under Xvfb" : "", Num(gm).c_str(),
        Num(gk / 1024).c_str(), Num(bm).c_str(), Num(bk / 1024).c_str(), Num(gm / bm).c_str(),
        Num(gk / bk).c_str());
}

// Processor time (user and system, every thread) that a running process has used, in seconds; -1 when
// it is gone.
double ProcessorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    long ticks = 0;
    // The state is field 3; user time is field 14 and system time 15.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stol(field);
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A screen of the game whose processor time is measured against the bare window's.
struct Screen {
    const char* what;
    std::vector<std::string> flags;  // the game's own, after the size and data folder
    double settle;                   // seconds from the start until the screen is as measured
    const char* waitFor = nullptr;   // and then until the game's debug log has this line (at most 30 s)
    std::vector<std::pair<int, int>> taps;  // in the window, in turn, once it is up
    bool scroll = false;                    // the pointer drags the game selection all the time
    double target;
};

// A person's drag in the window from one point to another at 60 motions a second: press, move, release.
void Drag(const std::string& window, int x0, int x1, int y) {
    std::vector<std::string> args = {"/usr/bin/xdotool", "mousemove",       "--window",  window,
                                     std::to_string(x0), std::to_string(y), "mousedown", "1"};
    constexpr int kSteps = 24;
    for (int k = 1; k <= kSteps; ++k)
        for (const std::string& a :
             {std::string("sleep"), std::string("0.016"), std::string("mousemove"), std::string("--window"),
              window, std::to_string(x0 + (x1 - x0) * k / kSteps), std::to_string(y)})
            args.push_back(a);
    args.insert(args.end(), {"mouseup", "1"});
    Spawn(args);
}

// Each screen's processor time over the same seconds as a bare window's beside it, both at the display's
// frame rate, both started together so that the machine's load falls on both.
void Processor(const BenchOptions& options, Report& report) {
    const fs::path bin = BinFolder();
    const fs::path game = bin / "tarvik", bare = bin / "bare_window";
    if (!fs::exists(game) || !fs::exists(bare) || !fs::exists("/usr/bin/xdotool")) {
        std::printf("processor: tarvik, bare_window or xdotool is missing\n");
        return;
    }
    Display display;
    if (!display.Ready()) {
        std::printf("processor: no display and no Xvfb\n");
        return;
    }
    const std::string size = std::to_string(options.width) + "x" + std::to_string(options.height);
    const int w = options.width, h = options.height;
    // The game selection's tiles lie across the middle of the window; "Play with bots" opens it.
    const std::pair<int, int> play{w / 2, h * 318 / 720};
    const int tilesY = h * 300 / 720;
    const std::vector<Screen> screens = {
        {"a still screen (the game selection)", {}, 4, nullptr, {play}, false, 1.2},
        {"the main menu, its chest button moving", {}, 4, nullptr, {}, false, 2},
        // The person's ring starts with a line of its own in the debug log.
        {"the card table waiting for the person's move, its ring running",
         {"--scene", "SinglePlayer", "--verbose"},
         4,
         "StartTimer",
         {},
         false,
         3},
        {"the game selection scrolled by the pointer", {}, 4, nullptr, {play}, true, 5},
    };
    const std::string replay = "tarvik-lab bench --only processor";
    const fs::path data = fs::temp_directory_path() / ("tarvik-bench-cpu-" + std::to_string(getpid()));
    for (const auto& screen : screens) {
        report.Run();
        const fs::path log = data.string() + ".log";
        const double length = screen.settle + 30 + 2 + options.seconds + 2;
        pid_t g = 0, b = 0;
        auto stop = [&] {
            for (pid_t pid : {g, b})
                if (pid) {
                    kill(pid, SIGTERM);
                    waitpid(pid, nullptr, 0);
                }
            g = b = 0;
        };
        std::string window;
        bool ready = false, started = true;
        // A new player gets a new deal: a screen that one deal does not reach (the person attacks first and
        // no ring runs) is tried again with another, a few times.
        for (int deal = 0; deal < 5 && !ready && started; ++deal) {
            std::error_code ignored;
            fs::remove_all(data, ignored);
            std::vector<std::string> args = {game.string(), "--data-dir", data.string(), "--size", size};
            args.insert(args.end(), screen.flags.begin(), screen.flags.end());
            g = SpawnQuiet(args, log.string());
            b = SpawnQuiet({bare.string(), "--size", size, "--seconds", Num(length)});
            started = g && b;
            if (!started) break;
            int status = 0;
            window =
                Capture("/usr/bin/xdotool search --sync --pid " + std::to_string(g) + " 2>/dev/null", status);
            window = window.substr(0, window.find('\n'));
            std::this_thread::sleep_for(std::chrono::duration<double>(screen.settle));
            ready = !screen.waitFor;
            for (int i = 0; i < 300 && !ready; ++i) {
                std::ifstream in(log);
                ready = std::string(std::istreambuf_iterator<char>(in), {}).find(screen.waitFor) !=
                        std::string::npos;
                if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (!ready) stop();
        }
        if (!started) {
            report.Fault("processor: cannot start tarvik or bare_window", replay);
            stop();
            break;
        }
        if (!ready) {
            report.Fault(std::string("processor: ") + screen.what + ": not reached in five deals", replay);
            continue;
        }
        for (auto [x, y] : screen.taps) {
            Spawn({"/usr/bin/xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                   "click", "1"});
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        const double g0 = ProcessorSeconds(g), b0 = ProcessorSeconds(b);
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration<double>(options.seconds);
        for (bool left = true; Clock::now() < end; left = !left) {
            if (screen.scroll)
                Drag(window, left ? w * 3 / 4 : w / 4, left ? w / 4 : w * 3 / 4, tilesY);
            else
                std::this_thread::sleep_until(end);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double g1 = ProcessorSeconds(g), b1 = ProcessorSeconds(b);
        stop();
        if (window.empty() || g0 < 0 || g1 < 0 || b0 < 0 || b1 < 0) {
            report.Fault(std::string("processor: ") + screen.what + ": a program ended early", replay);
            continue;
        }
        const double game = g1 - g0, bareTime = b1 - b0, ratio = game / std::max(1e-3, bareTime);
        std::printf("processor over %s s, %s: tarvik %s s, bare window %s s: %s x (target %s x%s)\n",
                    Num(seconds).c_str(), screen.what, Num(game).c_str(), Num(bareTime).c_str(),
                    Num(ratio).c_str(), Num(screen.target).c_str(),
                    ratio <= screen.target ? ", met" : ", not met");
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::remove(data.string() + ".log", ignored);
}

struct Media {
    std::string assets;
    std::shared_ptr<platform::Atlas> atlas = std::make_shared<platform::Atlas>();
    std::shared_ptr<platform::SdlImages> images;
    std::shared_ptr<platform::SdlFonts> fonts;
    Media() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_Init(0);
        // The build's own assets beside bin/ unless TARVIK_ASSETS names others: without pictures the first
        // loads would not include decoding them.
        const char* env = std::getenv("TARVIK_ASSETS");
        assets = env && *env ? std::string(env) : (BinFolder().parent_path() / "assets").string();
        images = std::make_shared<platform::SdlImages>(atlas, assets + "/images");
        fonts = std::make_shared<platform::SdlFonts>(atlas);
    }
};

// One frame as the window's loop makes it, up to the list of triangles handed to the rasteriser.
double Frame(engine::World& world, engine::DrawList& list) {
    auto start = Clock::now();
    world.Step(1.0 / 60);
    list.Clear();
    world.Draw(list);
    return Ms(Clock::now() - start);
}

// How many triangles cover each pixel of the band the pointer scrolls on the game selection (the tiles'
// row, a 600-unit tile on a 1440-unit canvas across the bench's drag line), and how many of them are drawn
// unblended: the fill the scroll pays for each frame, before any clip.
template <typename MakeDevice>
void Overdraw(MakeDevice& device, engine::Vec2 size) {
    auto d = device("overdraw", "MainMenu");
    d->Run(2);
    d->Tap("MainMenu/Canvas/MainMenu/Play");
    d->Run(2);
    engine::DrawList list;
    Frame(d->World(), list);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const int top = h * 150 / 720, bottom = h * 450 / 720;
    std::vector<int> layers(static_cast<std::size_t>(w) * (bottom - top)), unblended(layers.size());
    for (const auto& batch : list.batches)
        for (std::uint32_t i = 0; i + 2 < batch.indexCount; i += 3) {
            const engine::Vertex* v[3];
            for (int k = 0; k < 3; ++k) v[k] = &list.vertices[list.indices[batch.firstIndex + i + k]];
            // The output's y runs downward, the layout's upward.
            const float ax = v[0]->x, ay = size.y - v[0]->y, bx = v[1]->x, by = size.y - v[1]->y,
                        cx = v[2]->x, cy = size.y - v[2]->y;
            const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
            if (area == 0) continue;
            int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
            int x1 = std::min(w, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
            int y0 = std::max(top, static_cast<int>(std::floor(std::min({ay, by, cy}))));
            int y1 = std::min(bottom, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
            if (batch.clipped) {
                x0 = std::max(x0, static_cast<int>(std::floor(batch.clip.x)));
                x1 = std::min(x1, static_cast<int>(std::ceil(batch.clip.x + batch.clip.w)));
                y0 = std::max(y0, static_cast<int>(std::floor(size.y - batch.clip.y - batch.clip.h)));
                y1 = std::min(y1, static_cast<int>(std::ceil(size.y - batch.clip.y)));
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    const float e0 = ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / area;
                    const float e1 = ((cx - bx) * (py - by) - (cy - by) * (px - bx)) / area;
                    const float e2 = ((ax - cx) * (py - cy) - (ay - cy) * (px - cx)) / area;
                    if (e0 < 0 || e1 < 0 || e2 < 0) continue;
                    const std::size_t at = static_cast<std::size_t>(y - top) * w + x;
                    ++layers[at];
                    if (batch.blend == engine::Blend::None) ++unblended[at];
                }
        }
    long total = 0, opaque = 0;
    std::vector<long> histogram(8);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        total += layers[i], opaque += unblended[i];
        ++histogram[std::min(7, layers[i])];
    }
    std::printf(
        "overdraw of the game selection's scrolled band (%dx%d px): %s layers a pixel, %s of them "
        "unblended; pixels by layers:",
        w, bottom - top, Num(static_cast<double>(total) / static_cast<double>(layers.size())).c_str(),
        Num(static_cast<double>(opaque) / static_cast<double>(layers.size())).c_str());
    for (std::size_t n = 0; n < histogram.size(); ++n)
        std::printf(
            " %zu%s: %s %%", n, n + 1 == histogram.size() ? "+" : "",
            Num(100.0 * static_cast<double>(histogram[n]) / static_cast<double>(layers.size())).c_str());
    std::printf("\n");
}

void Scenes(const BenchOptions& options, Report& report) {
    Media media;
    const fs::path data = fs::temp_directory_path() / ("tarvik-bench-scenes-" + std::to_string(getpid()));
    const engine::Vec2 size{static_cast<float>(options.width), static_cast<float>(options.height)};
    const std::string replay = "tarvik-lab bench --only scenes";
    auto device = [&](const std::string& folder, const std::string& scene) {
        std::error_code ignored;
        fs::remove_all(data / folder, ignored);
        return std::make_unique<tarvik::Device>(
            tarvik::Device::Options{.dataFolder = (data / folder).string(),
                                    .assetFolder = media.assets,
                                    .screen = size,
                                    .scene = scene,
                                    .images = media.images,
                                    .fonts = media.fonts});
    };
    std::vector<std::string> scenes, templates;
    {
        auto probe = device("probe", "");
        scenes = probe->World().SceneNames();
        templates = probe->World().TemplatePaths();
    }
    std::erase_if(scenes, [](auto& s) { return s == tarvik::kStartScene || s == tarvik::kMainScene; });
    engine::DrawList list;

    // Each scene idle after two seconds: the 99th percentile of its frames, and its draw calls.
    for (auto& scene : scenes) {
        auto d = device(scene, scene);
        report.Run();
        d->Run(2);
        std::vector<double> ms;
        std::size_t calls = 0, triangles = 0;
        for (int i = 0; i < options.frames; ++i) {
            ms.push_back(Frame(d->World(), list));
            calls = std::max(calls, list.DrawCalls());
            triangles = std::max(triangles, list.indices.size() / 3);
        }
        std::printf("frame %-12s p99 %s ms, median %s ms, %zu draw calls, %zu triangles\n", scene.c_str(),
                    Num(Percentile(ms, 0.99)).c_str(), Num(Percentile(ms, 0.5)).c_str(), calls, triangles);
        for (auto& line : d->World().ExceptionLog()) report.Fault(scene + ": exception: " + line, replay);
    }

    // A scene change from the menu: the load and the first frame drawn, the first time (its pictures not yet
    // loaded) and then warm. As in the game, the largest pictures are decoded ahead once the menu is up; the
    // changes are measured once that is done (it takes a fraction of a second, well before a player has
    // picked a game).
    media = Media();
    {
        auto d = device("changes", "MainMenu");
        const auto aheadStart = Clock::now();
        const auto ahead = platform::PicturesIn(media.assets + "/images.txt", platform::kDecodeAheadFolder);
        media.images->DecodeAhead(ahead);
        media.images->WaitDecodedAhead();
        std::printf("decoded ahead once the menu is up: %zu pictures in %s ms\n", ahead.size(),
                    Num(Ms(Clock::now() - aheadStart)).c_str());
        d->Run(1);
        auto& world = d->World();
        for (auto& scene : scenes) {
            if (scene == "MainMenu") continue;
            report.Run();
            std::vector<double> ms;
            for (int i = 0; i < options.loads; ++i) {
                auto start = Clock::now();
                world.LoadScene(scene);
                for (int f = 0; f < 10 && world.ActiveScene() != scene; ++f) Frame(world, list);
                Frame(world, list);
                ms.push_back(Ms(Clock::now() - start));
                world.LoadScene("MainMenu");
                d->Run(0.2);
            }
            std::printf("scene change MainMenu -> %-12s first %s ms, then median %s ms\n", scene.c_str(),
                        Num(ms.front()).c_str(), Num(Percentile({ms.begin() + 1, ms.end()}, 0.5)).c_str());
        }
        for (auto& line : world.ExceptionLog()) report.Fault("scene change: exception: " + line, replay);
    }

    // Each window opened over the menu: the template built and its first frame drawn.
    media = Media();
    {
        auto d = device("windows", "MainMenu");
        d->Run(1);
        auto& world = d->World();
        for (auto& path : templates) {
            std::vector<double> ms;
            bool isWindow = true;
            for (int i = 0; i < options.loads && isWindow; ++i) {
                auto* layer = world.Find("PopupLayer");
                if (!layer) break;
                auto start = Clock::now();
                engine::Ref<engine::SceneObject> window;
                {
                    engine::World::Scope scope(world);
                    window = engine::Ref<engine::SceneObject>(world.Instantiate(path, *layer));
                }
                isWindow = IsWindow(*window);
                Frame(world, list);
                ms.push_back(Ms(Clock::now() - start));
                {
                    engine::World::Scope scope(world);
                    if (window) window->Destroy();
                }
                d->Run(0.1);
            }
            if (!isWindow || ms.empty()) continue;
            report.Run();
            std::printf("window %-28s first %s ms, then median %s ms\n", path.c_str(),
                        Num(ms.front()).c_str(), Num(Percentile({ms.begin() + 1, ms.end()}, 0.5)).c_str());
        }
        for (auto& line : world.ExceptionLog()) report.Fault("windows: exception: " + line, replay);
    }
    Overdraw(device, size);
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

}  // namespace

bool IsWindow(const engine::SceneObject& object) {
    return object.Get<tarvik::Window>() || object.Get<tarvik::WindowUIE>();
}

int Bench(const BenchOptions& options) {
    Report report;
    if (options.only.empty() || options.only == "benchmarks") RunBenchmarks(options, report);
    if (options.only.empty() || options.only == "start") StartUp(options, report);
    if (options.only.empty() || options.only == "processor") Processor(options, report);
    if (options.only.empty() || options.only == "scenes") Scenes(options, report);
    return report.Finish();
}

}  // namespace lab
