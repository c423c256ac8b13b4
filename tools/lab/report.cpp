/*
 * Parses a seed range, and gathers the faults of a command's runs to print each with the command
 * that replays it and to give the exit status.
 */
#include <cstdio>

#include "lab.h"

namespace lab {

bool ParseSeeds(const std::string& text, Seeds& out) {
    unsigned long long a = 0, b = 0;
    char dash = 0;
    int n = std::sscanf(text.c_str(), "%llu%c%llu", &a, &dash, &b);
    if (n == 1) {
        out = {a, a};
        return true;
    }
    // "9-3" fails for running backwards, and "5-" for lacking its end.
    if (n == 3 && dash == '-' && b >= a) {
        out = {a, b};
        return true;
    }
    return false;
}

void Report::Fault(const std::string& what, const std::string& replay) {
    faults_.emplace_back(what, replay);
}

int Report::Finish() const {
    for (auto& [what, replay] : faults_)
        std::printf("fault: %s\n  replay: %s\n", what.c_str(), replay.c_str());
    std::printf("%d runs, %zu faults\n", runs_, faults_.size());
    return faults_.empty() ? 0 : 1;
}

}  // namespace lab
