#pragma once
// The servers the monkey plays against, behind the headless HTTP port: none at all, the stand-in's real API
// logic in-process over a temporary database, or that logic behind a line that fails at random.

#include <memory>
#include <string>
#include <vector>

namespace engine::headless {
struct HeadlessPorts;
}

namespace lab {

// Hostile: the failing line, and real replies whose data holds members of the wrong type.
enum class ServerMode { None, Api, Flaky, Hostile };

class MonkeyServer {
  public:
    virtual ~MonkeyServer() = default;
    // Puts the responder on the port, before the application sends its first request.
    virtual void Attach(engine::headless::HeadlessPorts& ports) = 0;
    // Called once a frame: delivers the waiting replies after a seeded delay of a few frames.
    virtual void Deliver() = 0;
    // What the server itself got wrong: an exception while it served a request the game sent.
    virtual std::vector<std::string> Faults() const = 0;
    virtual int Requests() const = 0;
};

std::unique_ptr<MonkeyServer> MakeServer(ServerMode mode, const std::string& folder, unsigned long long seed);

}  // namespace lab
