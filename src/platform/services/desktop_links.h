#pragma once
// Opens web and mail addresses in the desktop's own handler (xdg-open). Only http, https and mailto
// addresses are handed on, so a link from outside can never start a local file or another program.

#include <functional>
#include <string>
#include <vector>

#include "engine/ports.h"
#include "platform/services/launcher.h"

namespace platform {

// True for an http://, https:// or mailto: address (scheme in any case) free of control characters.
bool IsOpenableLink(const std::string& url);

class DesktopLinks : public engine::LinkPort {
  public:
    // Starts a program from an argument vector; false when it could not be started.
    using Start = std::function<bool(const std::vector<std::string>& argv)>;
    // Without a starter the links go to xdg-open through a launcher of its own.
    explicit DesktopLinks(Start start = {});
    void Open(const std::string& url) override;

  private:
    Launcher launcher_;
    Start start_;
};

}  // namespace platform
