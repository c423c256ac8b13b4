#pragma once
// The developer's laboratory: runs the real scenes on the virtual clock and reports faults with the
// command that replays each.

#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace engine {
class SceneObject;
}

namespace lab {

struct Seeds {
    unsigned long long first = 1, last = 1;
};
bool ParseSeeds(const std::string& text, Seeds& out);

// What every command reports at its end: "N runs, K faults", and each fault with its replay command.
class Report {
  public:
    void Run() { ++runs_; }
    void Fault(const std::string& what, const std::string& replay);
    int Finish() const;  // prints the summary; the exit status
    int Faults() const { return static_cast<int>(faults_.size()); }

  private:
    int runs_ = 0;
    std::vector<std::pair<std::string, std::string>> faults_;
};

struct ShotsOptions {
    std::string folder;
    int width = 1280, height = 720;
    std::string language = "en";
};
int Shots(const ShotsOptions& options);

struct SideOptions {
    std::string game = "2048";  // 2048, blocks, klondike, spider
    int difficulty = 3;
    Seeds seeds;
    int actions = 80;
    bool verbose = false;  // a line a run on how far the game got
};
int Side(const SideOptions& options);

enum class ServerMode;

struct MonkeyOptions {
    Seeds seeds;
    double minutes = 10;            // game minutes a run
    std::vector<ServerMode> modes;  // each seed runs once in each
    int jobs = 1;                   // runs at once, each on its own thread and world
    double stallSeconds = 60;       // wall-clock seconds a single frame may take
    bool verbose = false;           // a line a run on how far it got
    bool trace = false;             // a line a tap or drag, on standard error
};
// "none", "server", "flaky", "hostile", or "all" (the first three).
bool ParseServerMode(const std::string& text, std::vector<ServerMode>& out);
int Monkey(const MonkeyOptions& options);

// A template's object is a window when it carries one of the core's two window components.
bool IsWindow(const engine::SceneObject& object);

struct MemoryOptions {
    int loads = 200;         // loads of each scene
    long growthKiB = 16384;  // resident growth allowed over all the loads
};
int Memory(const MemoryOptions& options);

struct BenchOptions {
    std::string only;  // "benchmarks", "start", "processor" or "scenes"; empty: all
    int width = 1280, height = 720;
    int startRuns = 10;                 // starts of each program
    double seconds = 10;                // processor time measured a screen
    int frames = 600;                   // frames measured a scene
    int loads = 10;                     // scene changes and window openings measured each
    std::string relayArgs = "1000 10";  // tables and seconds of the relay's load test
};
int Bench(const BenchOptions& options);

// "online": adds the subcommand, which runs and exits with its status when given.
void AddOnlineCommand(CLI::App& cli);

struct TableOptions {
    int variant = 1;
    int seats = 2;
    int difficulty = 4;
    Seeds seeds;
    int rounds = 2;
    std::string trace;
    std::string shots;  // pictures of the table now and then, for looking at it
    int width = 1280, height = 720;
};
int Table(const TableOptions& options);

}  // namespace lab
