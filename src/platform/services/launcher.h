#pragma once
// Starts desktop helper programs (notify-send, xdg-open) from an argument vector, never through a shell,
// and reaps them once they have ended so that no zombies pile up while the game runs.

#include <string>
#include <vector>

#include <sys/types.h>

namespace platform {

class Launcher {
  public:
    Launcher() = default;
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;
    ~Launcher();

    // argv[0] is looked up on PATH. Standard input and output go to /dev/null; standard error stays.
    // False when the program could not be started (missing, not executable): the caller carries on.
    bool Start(const std::vector<std::string>& argv);
    // Collects the children that have ended, without waiting.
    void Reap();
    // Waits for every child still running (tests, and callers that must know the program has run).
    void WaitAll();
    std::size_t Running() const { return children_.size(); }

  private:
    std::vector<pid_t> children_;
};

}  // namespace platform
