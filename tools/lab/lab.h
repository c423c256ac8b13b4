#pragma once
// The developer's laboratory: runs the real scenes on the virtual clock and reports faults with the
// command that replays each.

#include <string>

namespace CLI {
class App;
}
#include <vector>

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
